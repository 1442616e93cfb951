import { describe, expect, it } from 'vitest';
import type { EncounterListItem } from '../data';
import { buildVisitsCsv, csvQuote, visitsCsvFileName } from './visitsCsv';

const HEADER = '"Date & Time","Patient","Phone","Subjective","Objective","Assessment","Plan","Prescriptions"';

function encounter(id: number, createdAt: string, fields: Partial<EncounterListItem> = {}): EncounterListItem {
  return {
    id,
    visitId: null,
    patientId: null,
    patientName: `Patient ${id}`,
    phone: `04400000${id}`,
    subjective: null,
    objective: null,
    assessment: null,
    plan: null,
    prescriptions: null,
    recommendations: null,
    bp: null,
    heartRate: null,
    temperature: null,
    spo2: null,
    weight: null,
    createdAt,
    ...fields,
  };
}

describe('csvQuote', () => {
  it.each([
    [null, '""'],
    [undefined, '""'],
    ['', '""'],
    ['plain', '"plain"'],
    ['said ""twice""', '"said """"twice"""""'],
    ['two\nlines', '"two\nlines"'],
    ['a, b', '"a, b"'],
  ])('%j', (value, quoted) => {
    expect(csvQuote(value)).toBe(quoted);
  });
});

describe('buildVisitsCsv', () => {
  // Newest first, as the screen holds them.
  const listed = [
    encounter(4, '2025-04-01 08:00:00'),
    encounter(3, '2025-03-31 23:59:59'),
    encounter(2, '2025-03-07 00:30:00'),
    encounter(1, '2025-02-28 23:59:59'),
  ];
  const ids = (from: string, to: string) => {
    const { text, count } = buildVisitsCsv(listed, from, to);
    const patients = text.split('\n').slice(1).map((line) => line.split(',')[1]);
    expect(patients).toHaveLength(count);
    return patients.map((name) => Number(name.replace(/\D/g, '')));
  };

  it.each([
    ['no dates', '', '', [4, 3, 2, 1]],
    ['From only', '2025-03-01', '', [4, 3, 2]],
    ['To only', '', '2025-03-31', [3, 2, 1]],
    ['both', '2025-03-01', '2025-03-31', [3, 2]],
    ['From after To', '2025-03-31', '2025-03-01', []],
    ['From on the day of 00:30', '2025-03-07', '', [4, 3, 2]],
    ['To on the day of 00:30', '', '2025-03-07', [2, 1]],
    ['To the day before 00:30', '', '2025-03-06', [1]],
  ])('%s', (_case, from, to, expected) => {
    expect(ids(from, to)).toEqual(expected);
  });

  it('writes a file of one encounter as two lines, quoted, without a final line feed', () => {
    const one = encounter(7, '2025-03-07 09:30:41', {
      patientName: 'Ana "Ani" Berisha',
      phone: '044123456',
      subjective: 'Cough\nfor two days',
      objective: null,
      assessment: 'Bronchitis',
      plan: '',
      prescriptions: JSON.stringify([
        { drug: 'Ibuprofen', dose: '400mg', instructions: 'after meals' },
        { drug: 'Amoxicillin', dose: '500mg', frequency: '3x daily', duration: '7 days', notes: 'not written' },
        { drug: 'Vitamin C', dose: '' },
      ]),
    });
    expect(buildVisitsCsv([one], '', '')).toEqual({
      text:
        `${HEADER}\n` +
        '"07/03/2025 09:30","Ana ""Ani"" Berisha","044123456","Cough\nfor two days","","Bronchitis","",' +
        '"Ibuprofen 400mg after meals; Amoxicillin 500mg 3x daily 7 days; Vitamin C"',
      count: 1,
    });
  });

  it.each([
    ['not JSON', '[{"drug":'],
    ['not an array', '{"drug":"Ibuprofen"}'],
    ['an empty text', ''],
  ])('writes an empty Prescriptions field for prescriptions that are %s', (_case, prescriptions) => {
    const { text } = buildVisitsCsv([encounter(1, '2025-03-07 09:30:00', { prescriptions })], '', '');
    expect(text.endsWith(',""')).toBe(true);
  });

  it('writes only the header when nothing is selected', () => {
    expect(buildVisitsCsv([], '', '')).toEqual({ text: HEADER, count: 0 });
  });
});

describe('visitsCsvFileName', () => {
  it.each([
    ['', '', 'visits-all.csv'],
    ['2025-03-01', '', 'visits-2025-03-01.csv'],
    ['', '2025-03-31', 'visits-2025-03-31.csv'],
    ['2025-03-01', '2025-03-31', 'visits-2025-03-01_2025-03-31.csv'],
  ])('%j to %j', (from, to, name) => {
    expect(visitsCsvFileName(from, to)).toBe(name);
  });
});

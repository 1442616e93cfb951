import { describe, expect, it } from 'vitest';
import { visitFileStem } from './visitFileStem';

describe('visitFileStem', () => {
  it.each([
    ['Ana  Maria', '2026-03-05T10:00:00Z', 'visit-Ana-Maria-2026-03-05'],
    [' Ana\tMaria\n', '2026-03-05T10:00:00Z', 'visit--Ana-Maria--2026-03-05'],
    ['Ana/Maria: #1? 100%', '2026-03-05T10:00:00Z', 'visit-AnaMaria-1-100-2026-03-05'],
    ['Arbër Đoković', '2026-03-05T10:00:00Z', 'visit-Arbër-Đoković-2026-03-05'],
    ['Ли_Вэй.李', '2026-03-05T10:00:00Z', 'visit-Ли_Вэй.李-2026-03-05'],
    ['<Ana & "Bo">', '2026-03-05T10:00:00Z', 'visit-Ana--Bo-2026-03-05'],
  ])('%j', (patientName, savedAt, stem) => {
    expect(visitFileStem({ patientName, savedAt: new Date(savedAt) })).toBe(stem);
  });

  it('cuts a long name so that the print page name still fits one file name, date kept', () => {
    const stem = visitFileStem({ patientName: 'Ë'.repeat(130), savedAt: new Date('2026-03-05T10:00:00Z') });
    expect(stem).toBe(`visit-${'Ë'.repeat(116)}-2026-03-05`);
    expect(new TextEncoder().encode(`${stem}.html`).length).toBeLessThanOrEqual(255);
  });

  it('takes the UTC date: 00:30 an hour east of UTC is the day before', () => {
    expect(visitFileStem({ patientName: 'Ana', savedAt: new Date('2026-03-05T00:30:00+01:00') })).toBe(
      'visit-Ana-2026-03-04',
    );
  });
});

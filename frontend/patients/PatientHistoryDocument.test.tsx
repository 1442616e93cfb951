import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { renderToBuffer } from '@react-pdf/renderer';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { ClinicProfile, Encounter, Patient } from '../data';
import { PatientHistoryDocument } from './PatientHistoryDocument';
import { registerDocumentFonts } from '../shared/documentFonts';

const run = promisify(execFile);
let folder: string;
beforeAll(async () => {
  await registerDocumentFonts();
  folder = await mkdtemp(join(tmpdir(), 'history-document-'));
});
afterAll(async () => {
  await rm(folder, { recursive: true, force: true });
});

const patient = {
  id: 1,
  firstName: 'Drita',
  lastName: 'Krasniqi',
  personalNumber: '1122334455',
  dateOfBirth: '1990-05-17',
  gender: 'female',
  email: null,
  phone: '044555666',
  city: 'Gjakovë',
  bloodType: null,
  allergies: null,
  medicalHistory: 'never printed',
  createdAt: '2025-03-01 23:30:00',
} as Patient;

const encounter = (id: number, createdAt: string, changes: Partial<Encounter> = {}) =>
  ({ id, createdAt, subjective: null, objective: null, assessment: null, plan: null, prescriptions: null, ...changes }) as Encounter;

const emptyClinic: ClinicProfile = { logo: null, signature: null };

// The document's text, page by page, in the order it is drawn.
async function documentText(props: Parameters<typeof PatientHistoryDocument>[0]): Promise<{ pages: string[]; raw: Buffer }> {
  const raw = await renderToBuffer(PatientHistoryDocument(props));
  const file = join(folder, `${Math.random()}.pdf`);
  await writeFile(file, raw);
  const { stdout } = await run('pdftotext', ['-raw', '-enc', 'UTF-8', file, '-']);
  return { pages: stdout.split('\f').slice(0, -1), raw };
}
// pdftotext gives the letterhead's right side as a line of its own and runs of spaces as one.
const lines = (text: string) =>
  text
    .split('\n')
    .map((line) => line.trim().replace(/\s+/g, ' '))
    .filter((line) => line !== '' && !line.startsWith('Printed '));

describe('PatientHistoryDocument', () => {
  it('with an empty clinic: "Patient History", the name, six cells, no doctor block, and no encounters', async () => {
    const { pages, raw } = await documentText({ patient, encounters: [], clinic: emptyClinic });
    expect(raw.subarray(0, 5).toString()).toBe('%PDF-');
    expect(pages).toHaveLength(1);
    const text = lines(pages[0]);
    expect(text.slice(0, 2)).toEqual(['Patient History', 'Drita Krasniqi']);
    expect(text).toContain('CLINICAL HISTORY (0 ENCOUNTERS)');
    expect(text.at(-1)).toBe('No encounters recorded.');
    expect(pages[0]).toMatch(/Date of Birth\s+17 May 1990/);
    expect(pages[0]).toMatch(/Gender\s+F/);
    expect(pages[0]).not.toMatch(/Blood Type|Email|Allergies|never printed/);
    expect(pages[0]).toMatch(/Printed \d{2} [A-Z][a-z]+ \d{4}/);
  });

  it('prints the clinic, the rows that are filled, the lines, and the doctor', async () => {
    const clinic: ClinicProfile = {
      clinicName: 'Klinika Drita',
      address: 'Rruga 1',
      phone: '038111222',
      doctorName: 'Dr. Arben Hoxha',
      doctorTitle: 'Mjek familjar',
      logo: null,
      signature: null,
    };
    const prescriptions = JSON.stringify([
      { drug: 'Amoxicillin', dose: '500mg', instructions: 'after meals' },
      { drug: 'Ibuprofen', dose: '400mg', frequency: '3x daily', duration: '5 days', notes: 'with food' },
    ]);
    const { pages } = await documentText({
      patient: { ...patient, bloodType: 'A+', allergies: 'Penicillin' },
      encounters: [
        encounter(2, '2025-03-07 08:00:00', { assessment: 'Bronchitis', prescriptions }),
        encounter(1, '2024-11-02 10:00:00', { subjective: 'Cough', plan: 'Rest', prescriptions: '{"drug":"x"}' }),
      ],
      clinic,
    });
    const text = pages.join('\n');
    expect(lines(text).slice(0, 3)).toEqual(['Klinika Drita', 'Rruga 1 · 038111222', 'Drita Krasniqi']);
    expect(text).toContain('CLINICAL HISTORY (2 ENCOUNTERS)');
    expect(text.indexOf('07 March 2025')).toBeLessThan(text.indexOf('02 November 2024'));
    expect(text).toMatch(/A\s+Assessment\s+Bronchitis/);
    expect(text).toMatch(/S\s+Subjective\s+Cough\s+P\s+Plan\s+Rest/);
    expect(text).toMatch(/Amoxicillin\s+500mg\s+—\s+after meals/);
    expect(text).toMatch(/Ibuprofen\s+400mg\s+·\s+3x daily\s+·\s+5 days\s+—\s+with food/);
    expect(text.match(/PRESCRIPTIONS/g)).toHaveLength(1);
    expect(text).toMatch(/Blood Type\s+A\+/);
    expect(text).toMatch(/Allergies\s+Penicillin/);
    expect(lines(text).slice(-2)).toEqual(['Mjek familjar', 'Dr. Arben Hoxha']);
  });

  it('flows a long history onto further pages without repeating the letterhead', async () => {
    const encounters = Array.from({ length: 40 }, (_, i) =>
      encounter(i, '2025-01-01 09:00:00', { subjective: 'Long note. '.repeat(30), assessment: `Case ${i}` }),
    );
    const { pages } = await documentText({ patient, encounters });
    expect(pages.length).toBeGreaterThan(3);
    expect(pages.join('').match(/Patient History/g)).toHaveLength(1);
    expect(pages.at(-1)).toContain('Case 39');
    const cases = [...pages.join('').matchAll(/Case (\d+)/g)].map((match) => Number(match[1]));
    expect(cases).toEqual(encounters.map((_, i) => i));
  });
});

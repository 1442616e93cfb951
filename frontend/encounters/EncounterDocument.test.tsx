import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import type { ReactElement } from 'react';
import { renderToBuffer, type DocumentProps } from '@react-pdf/renderer';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { ClinicProfile } from '../data';
import { i18n, switchLanguage } from '../i18n';
import { registerDocumentFonts } from '../shared/documentFonts';
import { EncounterDocument } from './EncounterDocument';
import type { EncounterSnapshot } from './encounterSnapshot';
import { fullClinic, fullSnapshot, linkedPatient } from './testing/snapshots';

const run = promisify(execFile);
let folder: string;
let files = 0;

beforeAll(async () => {
  await registerDocumentFonts();
  folder = await mkdtemp(join(tmpdir(), 'dorvel-encounter-pdf-'));
});
afterAll(async () => {
  await rm(folder, { recursive: true, force: true });
});
afterEach(async () => {
  await switchLanguage('sq');
});

async function drawn(snapshot: EncounterSnapshot, clinic?: ClinicProfile): Promise<string> {
  const element = (<EncounterDocument snapshot={snapshot} clinic={clinic} />) as ReactElement<DocumentProps>;
  const file = join(folder, `${++files}.pdf`);
  await writeFile(file, await renderToBuffer(element));
  return file;
}

// The text of the PDF with its runs of white space made single blanks.
async function textOf(file: string): Promise<string> {
  const { stdout } = await run('pdftotext', ['-layout', file, '-']);
  return stdout.replace(/\s+/g, ' ').trim();
}

describe('EncounterDocument', () => {
  it('draws every section in English, with the Albanian SOAP labels, the units and both images', async () => {
    await switchLanguage('en');
    const file = await drawn(fullSnapshot(), fullClinic);
    const text = await textOf(file);
    const inOrder = [
      'Klinika Dardania',
      'Medical report',
      'Rruga B 12 · Prishtinë · 038 111 222 · info@dardania.example',
      'Arbër Hoxha',
      '05 March 2026',
      'PATIENT',
      'Name Arbër Hoxha Phone 044123456',
      'Personal No. 1234567890 Gender Male',
      'Date of Birth 5.3.1980 City Prishtinë',
      'Blood Type A+ Email -',
      'Allergies Penicillin Medical History Asthma',
      'VITALS BLOOD PRESSURE HEART RATE TEMPERATURE SPO₂ WEIGHT',
      '120/80 mmHg 72 bpm 36.6 °C 98% 70.5 kg',
      'CLINICAL NOTES',
      'A Ankesa Cough for three days',
      'E Ekzaminimi Throat red',
      'V Vlerësimi Pharyngitis',
      'P Plani Rest Paracetamol 500mg 3x1 after food Amoxicillin 3x1 · 7 days',
      'RECOMMENDATIONS',
      'Drink plenty of water',
      'Specialiste e mjekësisë familjare Dr. Drita Krasniqi',
    ];
    let from = 0;
    for (const part of inOrder) {
      const at = text.indexOf(part, from);
      expect(at, `${part} after position ${from} in: ${text}`).toBeGreaterThanOrEqual(0);
      from = at + part.length;
    }
    const { stdout } = await run('pdfimages', ['-list', file]);
    expect(stdout.trim().split('\n').slice(2)).toHaveLength(2);
  });

  it('labels everything but the SOAP sections in the language shown when it is drawn', async () => {
    const albanian = await textOf(await drawn(fullSnapshot(), { logo: null, signature: null }));
    expect(albanian).toContain('Përmbledhje Vizite');
    for (const label of ['Raport mjekësor', 'PACIENTI', 'Emri', 'Gjinia Mashkull', 'Gjaku', 'SHËNIME', 'Ankesa', 'Plani'])
      expect(albanian).toContain(label);
    await switchLanguage('en');
    const english = await textOf(await drawn(fullSnapshot(), { logo: null, signature: null }));
    expect(english).toContain('Visit Summary');
    expect(english).not.toContain('Përmbledhje');
    expect(english).toContain('Ankesa');
  });

  it('without a linked patient has one row of name and phone, and no signature block without a doctor', async () => {
    await switchLanguage('en');
    const file = await drawn(fullSnapshot({ linkedPatient: null, fullLinkedPatient: null }), {
      clinicName: 'Klinika Dardania',
      logo: null,
      signature: null,
    });
    const text = await textOf(file);
    expect(text).toContain('Name Arbër Hoxha Phone 044123456 VITALS');
    expect(text).not.toContain('Personal No.');
    expect(text.endsWith('Drink plenty of water')).toBe(true);
    const { stdout } = await run('pdfimages', ['-list', file]);
    expect(stdout.trim().split('\n')).toHaveLength(2);
  });

  it('leaves out zero and missing vital signs, and the vitals section when none is left', async () => {
    await switchLanguage('en');
    const some = await textOf(await drawn(fullSnapshot({ heartRate: 0, bp: '', temperature: undefined })));
    expect(some).toContain('SPO₂ WEIGHT 98% 70.5 kg');
    expect(some).not.toMatch(/bpm|mmHg|°C/);
    const none = await textOf(
      await drawn(fullSnapshot({ bp: undefined, heartRate: 0, temperature: undefined, spo2: undefined, weight: 0 })),
    );
    expect(none).not.toContain('VITALS');
  });

  it('with only a prescription holds the Plan label and that line, and nothing of notes without any', async () => {
    await switchLanguage('en');
    const empty = { subjective: '', objective: '', assessment: '', plan: '' };
    const onlyLine = await textOf(
      await drawn(fullSnapshot({ ...empty, prescriptions: [{ drug: 'Ibuprofen', dose: '400mg', instructions: '' }] })),
    );
    expect(onlyLine).toContain('CLINICAL NOTES P Plani Ibuprofen 400mg RECOMMENDATIONS');
    const nothing = await textOf(await drawn(fullSnapshot({ ...empty, prescriptions: [], recommendations: undefined })));
    expect(nothing).not.toContain('CLINICAL NOTES');
    expect(nothing).not.toContain('RECOMMENDATIONS');
  });

  it('shows the stored date of birth as its calendar day west of UTC', async () => {
    const zone = process.env.TZ;
    process.env.TZ = 'America/Los_Angeles';
    try {
      const text = await textOf(await drawn(fullSnapshot({ fullLinkedPatient: { ...linkedPatient, gender: 'other' } })));
      expect(text).toContain('5.3.1980');
      expect(text).toContain('Gjinia other');
    } finally {
      process.env.TZ = zone;
    }
  });
});

// The three documents as the page's own code makes them, for a clinic with a long name, a logo and
// a signature, and a patient whose notes take pages and whose names and signs go beyond the Western
// European letters: nothing beyond the margins, nothing drawn over anything else, no page that
// ends on a heading, every word of the input on the pages, no hyphen the text does not have, every
// character of the table printed as typed, and only embedded fonts.
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import type * as DataService from '../../frontend/data';
import type { ClinicProfile, Encounter, EncounterInput, Patient, PatientInput, PrescriptionItem } from '../../frontend/data';
import type { encounterPdf } from '../../frontend/encounters/encounterPdf';
import type { EncounterSnapshot } from '../../frontend/encounters/encounterSnapshot';
import type { printEncounterDocument } from '../../frontend/encounters/printEncounterDocument';
import { soapSections } from '../../frontend/encounters/soapSections';
import { enTranslation } from '../../frontend/i18n/en';
import { sqTranslation } from '../../frontend/i18n/sq';
import { formatDocumentDate, historySoapSections, historyTitle } from '../../frontend/patients/historyFormats';
import type { historyPdf } from '../../frontend/patients/historyPdf';
import { useAppInBrowser } from './browser';
import { characterLine, documentFaults, fontsOf, readPages, type DocumentExpectations } from './documentCheck';
import { drawnPicture } from './pictures';
import { restart, withData } from './patientScreens';

declare const window: Window & {
  __dorvel: {
    data: typeof DataService;
    encounters: { encounterPdf: typeof encounterPdf; printEncounterDocument: typeof printEncounterDocument };
    patients: { historyPdf: typeof historyPdf };
  };
};

const app = useAppInBrowser([], { timezoneId: 'Europe/Tirane' });
const page = () => app.browser.page;
const MARGIN = 48;

const clinicSettings = {
  clinic_name: 'Ordinanca e Mjekësisë Familjare “Shëndeti” – Dr. Krasniqi & Bashkëpunëtorët, Prishtinë',
  address: 'Rruga “Nënë Tereza”, Hyrja 2, Kati 3, Lagjja Kalabria',
  city: 'Prishtinë',
  phone: '+383 38 222 333',
  email: 'recepsioni@ordinanca-shendeti-krasniqi.example',
  doctor_name: 'Dr. Đorđe Čolić',
  doctor_title: 'Specialist i mjekësisë familjare',
};

const patientInput: PatientInput = {
  firstName: 'Arbër',
  lastName: 'Đoković-Ćirić',
  personalNumber: '1234567890',
  dateOfBirth: '1980-03-05',
  gender: 'male',
  phone: '+383 44 123 456',
  city: 'Mitrovicë e Jugut',
  bloodType: 'AB-',
  email: 'arber.dokovic.ciric.pacient@ordinanca-shendeti-krasniqi.example',
  allergies: 'Penicilinë, sulfonamide, ibuprofen, lateks, arra dhe kikirikë',
  medicalHistory:
    'Hipertension arterial që nga viti 2015, diabet i tipit 2 i trajtuar me metforminë, astmë bronkiale në fëmijëri; ' +
    'apendektomi më 1998, frakturë e radiusit të majtë më 2009, alergji sezonale; babai me infarkt miokardi në moshën 60 vjeçare.',
};

// Lines as the doctor writes them: values and signs, names from the neighbouring countries,
// Romanian, Greek and Cyrillic words, and the table of characters that must print as typed.
const noteLines = [
  'SpO₂ ≥ 95 % në ajër të dhomës; TA ≤ 140/90 mmHg → kontroll pas 2 javësh.',
  'Glicemia ≠ normale: 8,4 mmol/L esëll; HbA1c 7,2 %.',
  'Vazhdon β-bllokuesin (bisoprolol 5 mg) dhe ACE-inhibitorin.',
  'Pacienti Đorđe Čolić, i referuar nga Dr. Ćosić, ankohet për dhimbje koke.',
  'Shënim i pacientes nga Iași: „mă doare capul și țârâie urechea”.',
  'Diagnoza e mëparshme: αρτηριακή υπέρταση; nga Shkupi: головна боль, вртоглавица.',
  'Auskultimi: tone të qarta ritmike, pa zhurma; mushkëritë pa fishkëllima, frymëmarrje vezikulare në të dyja anët.',
  'Abdomeni i butë, pa dhimbje në palpim; ekstremitetet pa edema, pulset periferike të prekshme.',
  `Shenjat: ${characterLine}`,
];
const note = (lines: number, start = 0) =>
  Array.from({ length: lines }, (_, i) => `${i + 1}. ${noteLines[(start + i) % noteLines.length]}`).join('\n');

const prescriptions: PrescriptionItem[] = [
  { drug: 'Bisoprolol', dose: '5 mg', instructions: '1x1 në mëngjes, kontroll i TA ≤ 140/90' },
  { drug: 'Metforminë', dose: '850 mg', instructions: '2x1 pas ngrënies → 3 muaj' },
  { drug: 'Salbutamol spray', dose: '100 µg', instructions: 'sipas nevojës, jo më shumë se 4 herë në ditë' },
];

// The SOAP texts of one encounter, about 60 lines; `extra` lines more in the first move every
// heading after it down by a line, so that a run of them puts the headings at every height near a
// page's foot.
const soapNotes = (extra: number) => ({
  subjective: note(24 + extra),
  objective: note(14, 3),
  assessment: note(6, 5),
  plan: note(16, 1),
});

async function storeClinic(): Promise<ClinicProfile> {
  const logo = await drawnPicture(page(), 200, 200, [{ x: 0, y: 0, width: 200, height: 200, fill: '#0f6cbd' }]);
  const signature = await drawnPicture(page(), 200, 200, [{ x: 20, y: 80, width: 160, height: 40, fill: '#242424' }]);
  const settings = {
    ...clinicSettings,
    clinic_logo: `data:image/png;base64,${logo.toString('base64')}`,
    doctor_signature: `data:image/png;base64,${signature.toString('base64')}`,
  };
  return withData(
    page(),
    async (data, values) => {
      for (const [key, value] of Object.entries(values)) await data.setSetting(key, value);
      return data.loadClinicProfile();
    },
    settings,
  );
}

let clinic: ClinicProfile;
let patient: Patient;
let encounters: Encounter[];

beforeAll(async () => {
  clinic = await storeClinic();
  const stored = Array.from({ length: 8 }, (_, index): EncounterInput => ({
    patientName: `${patientInput.firstName} ${patientInput.lastName}`,
    phone: patientInput.phone,
    ...soapNotes(index * 3),
    prescriptions: JSON.stringify(prescriptions),
  }));
  ({ patient, encounters } = await withData(
    page(),
    async (data, { input, stored }) => {
      const id = await data.addPatient(input);
      for (const encounter of stored) await data.saveEncounter({ ...encounter, patientId: id });
      return { patient: (await data.getPatientById(id))!, encounters: await data.getPatientEncounters(id) };
    },
    { input: patientInput, stored },
  ));
});

type Snapshot = Omit<EncounterSnapshot, 'savedAt'> & { savedAt: string };

function snapshotOf(extra: number): Snapshot {
  return {
    patientName: `${patient.firstName} ${patient.lastName}`,
    phone: patient.phone,
    linkedPatient: { id: patient.id, firstName: patient.firstName, lastName: patient.lastName, phone: patient.phone, personalNumber: patient.personalNumber },
    fullLinkedPatient: patient,
    ...soapNotes(extra),
    prescriptions,
    recommendations: note(6, 2),
    savedAt: '2026-03-05T09:30:00Z',
    bp: '135/85',
    heartRate: 72,
    temperature: 36.6,
    spo2: 96,
    weight: 81.5,
  };
}

const prescriptionTexts = prescriptions.flatMap((line) => [line.drug, line.dose, line.instructions ?? '']);

function encounterExpectations(texts: typeof sqTranslation, snapshot: Snapshot): DocumentExpectations {
  const { pdf, vitals } = texts.encounter;
  const patient = snapshot.fullLinkedPatient!;
  return {
    margin: MARGIN,
    headings: [
      ...[pdf.patient, vitals.title, pdf.clinicalNotes, pdf.recommendations].map((title) => title.toUpperCase()),
      ...soapSections.flatMap(({ letter, pdfLabel }) => [`${letter} ${pdfLabel}`, letter, pdfLabel]),
    ],
    inputs: [
      ...Object.values(clinicSettings),
      snapshot.patientName,
      snapshot.phone,
      ...[patient.personalNumber, patient.city, patient.bloodType!, patient.email!, patient.allergies!, patient.medicalHistory!],
      ...soapSections.map(({ key }) => snapshot[key]),
      ...prescriptionTexts,
      snapshot.recommendations!,
    ],
    typedLines: [characterLine],
  };
}

async function saveBase64(base64: string, name: string): Promise<string> {
  const file = join(app.host.tempDir, name);
  await writeFile(file, Buffer.from(base64, 'base64'));
  return file;
}

// The encounter document as "Download PDF" makes it, and with `printed` also the one that "Print"
// embeds in its page.
async function encounterFiles(snapshot: Snapshot, tag: string, printed: boolean): Promise<Record<string, string>> {
  const saved = await page().evaluate(
    async ({ shown, printed }) => {
      const { data, encounters } = window.__dorvel;
      const snapshot = { ...shown, savedAt: new Date(shown.savedAt) };
      const pdf = await encounters.encounterPdf(snapshot, await data.loadClinicProfile());
      if (printed) await encounters.printEncounterDocument(snapshot);
      let text = '';
      for (const byte of pdf) text += String.fromCharCode(byte);
      return btoa(text);
    },
    { shown: snapshot, printed },
  );
  const files: Record<string, string> = { saved: await saveBase64(saved, `${tag}-saved.pdf`) };
  if (!printed) return files;
  const opened = (await (await fetch(`${app.host.url}/__test/opened`)).json()) as { target: string }[];
  const html = await readFile(decodeURIComponent(new URL(opened.at(-1)!.target).pathname), 'utf8');
  files.printed = await saveBase64(/src="data:application\/pdf;base64,([^"]+)"/.exec(html)![1], `${tag}-printed.pdf`);
  return files;
}

async function historyFile(): Promise<string> {
  const bytes = await page().evaluate(
    async ({ patient, encounters, clinic }) => {
      const blob = await window.__dorvel.patients.historyPdf(patient, encounters, clinic);
      let text = '';
      for (const byte of new Uint8Array(await blob.arrayBuffer())) text += String.fromCharCode(byte);
      return btoa(text);
    },
    { patient, encounters, clinic },
  );
  return saveBase64(bytes, 'history.pdf');
}

async function faultsOf(file: string, expectations: DocumentExpectations): Promise<string[]> {
  return documentFaults(await readPages(file), expectations);
}

// The text is in Liberation Sans; what it lacks (₂ here) in DejaVu Sans; nothing in a font that is
// not embedded.
const liberation = ['LiberationSans yes', 'LiberationSans-Bold yes', 'LiberationSans-Italic yes'];
const fallback = ['DejaVuSans yes', 'DejaVuSans-Bold yes'];
const encounterFonts = [...fallback, ...liberation].sort();
// The history has no italic text, and no bold one with a character Liberation lacks.
const historyFonts = ['DejaVuSans yes', ...liberation.slice(0, 2)].sort();

describe('the encounter document', () => {
  it.each(['sq', 'en'] as const)('in %s, saved and printed, reads cleanly on every page', async (language) => {
    await restart(page(), { language, timezone: 'Europe/Tirane' });
    const texts = language === 'en' ? enTranslation : sqTranslation;
    const faults: string[] = [];
    // The print page embeds the same document: it is read once.
    for (const extra of [13, 14, 15, 16, 17, 18]) {
      const snapshot = snapshotOf(extra);
      const files = await encounterFiles(snapshot, `${language}-${extra}`, extra === 15);
      for (const [which, file] of Object.entries(files))
        faults.push(...(await faultsOf(file, encounterExpectations(texts, snapshot))).map((fault) => `${which}, ${extra} more lines: ${fault}`));
    }
    expect(faults).toEqual([]);
    expect(await fontsOf(join(app.host.tempDir, `${language}-15-printed.pdf`))).toEqual(encounterFonts);
    // Seven documents of three pages each, laid out in the page.
  }, 180000);
});

  it('wraps a 32-character name and a 10 kB medical history inside their cells', async () => {
    await restart(page(), { language: 'sq', timezone: 'Europe/Tirane' });
    const history = Array.from({ length: 128 }, (_, i) => `${i + 1}) ${noteLines[i % noteLines.length]}`).join(' ');
    const patientName = 'Arbëresha Đoković-Ćirić Krasniqi';
    const snapshot = { ...snapshotOf(0), patientName, fullLinkedPatient: { ...patient, medicalHistory: history } };
    expect([patientName.length, history.length >= 10000]).toEqual([32, true]);
    const { saved } = await encounterFiles(snapshot, 'long-values', false);
    expect(await faultsOf(saved, encounterExpectations(sqTranslation, snapshot))).toEqual([]);
  });

describe('the history document', () => {
  it('reads cleanly on every page', async () => {
    const file = await historyFile();
    const faults = await faultsOf(file, {
      margin: MARGIN,
      headings: [
        'PATIENT INFORMATION',
        historyTitle(encounters.length).toUpperCase(),
        'PRESCRIPTIONS',
        ...encounters.map((encounter) => formatDocumentDate(encounter.createdAt)),
        ...historySoapSections.flatMap(({ letter, label }) => [`${letter} ${label}`, letter, label]),
      ],
      inputs: [
        ...Object.values(clinicSettings),
        ...[patient.firstName, patient.lastName, patient.personalNumber, patient.phone, patient.city, patient.bloodType!, patient.email!, patient.allergies!],
        ...encounters.flatMap((encounter) => historySoapSections.map(({ key }) => encounter[key] ?? '')),
        ...prescriptionTexts,
      ],
      typedLines: [characterLine],
    });
    expect(faults).toEqual([]);
    expect(await fontsOf(file)).toEqual(historyFonts);
  });
});

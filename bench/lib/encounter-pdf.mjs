// One encounter's PDF (every section, logo and signature) and the print route end to end in the
// window's page, each against drawing the same document alone in the same page. The window's
// desktop has a recorder as its default application for HTML, so printing launches nothing real.
import { chmod, mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';
import { inWindow } from './data-paths.mjs';
import { makeFolders } from './window.mjs';

// A 200 × 200 PNG of coloured noise (the size the settings screen stores, and as large as such an
// image gets), as a data URL.
function noisePng(seed, size = 200) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type), data]);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;
  header[9] = 2;
  const raw = Buffer.alloc(size * (size * 3 + 1));
  let state = seed;
  for (let i = 0; i < raw.length; i++) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    raw[i] = i % (size * 3 + 1) === 0 ? 0 : state >>> 24;
  }
  const png = Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
  return `data:image/png;base64,${png.toString('base64')}`;
}

async function registerRecordingBrowser(folders, log) {
  const recorder = join(folders.root, 'record-open.sh');
  await writeFile(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  await chmod(recorder, 0o755);
  const applications = join(folders.home, '.local/share/applications');
  await mkdir(applications, { recursive: true });
  await writeFile(join(applications, 'dorvel-bench-recorder.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${recorder} %u\nMimeType=text/html;\nNoDisplay=true\n`);
  await writeFile(join(folders.config, 'mimeapps.list'), '[Default Applications]\ntext/html=dorvel-bench-recorder.desktop\n');
}

// The clinic profile's settings, with a logo and a signature as large as the settings screen stores.
export function clinicSettings() {
  return { clinic_name: 'Klinika Dardania', doctor_name: 'Dr. Drita Krasniqi', doctor_title: 'Mjeke familjare',
    address: 'Rruga B 12', city: 'Prishtinë', phone: '038 111 222', email: 'info@dardania.example',
    clinic_logo: noisePng(1), doctor_signature: noisePng(2) };
}

// Runs in the page: sent as source text, so it uses only its arguments.
async function encounterDocuments(d, { rounds, clinic }) {
  for (const [key, value] of Object.entries(clinic)) await d.data.setSetting(key, value);
  const profile = await d.data.loadClinicProfile();
  const patient = { id: 1, firstName: 'Arbër', lastName: 'Hoxha', personalNumber: '1234567890', dateOfBirth: '1980-03-05',
    gender: 'male', email: 'arber@example.org', phone: '044123456', city: 'Prishtinë', bloodType: 'A+',
    allergies: 'Penicillin', medicalHistory: 'Asthma since childhood', createdAt: '2026-01-02 08:00:00' };
  const note = 'Kollë e thatë prej tri ditësh, pa temperaturë, me dhimbje të fytit gjatë natës. '.repeat(4);
  const snapshot = {
    patientName: 'Arbër Hoxha', phone: '044123456', fullLinkedPatient: patient,
    linkedPatient: { id: 1, firstName: 'Arbër', lastName: 'Hoxha', phone: '044123456', personalNumber: '1234567890' },
    subjective: note, objective: note, assessment: 'Faringjit akut', plan: note,
    prescriptions: [
      { drug: 'Paracetamol', dose: '500mg', instructions: '3x1 pas ngrënies' },
      { drug: 'Amoxicillin', dose: '500mg', instructions: '2x1, 7 ditë' },
      { drug: 'Ibuprofen', dose: '400mg', frequency: '2x1', duration: '5 ditë' },
    ],
    recommendations: 'Pushim, shumë lëngje, kontroll pas një jave.', savedAt: new Date(),
    bp: '120/80', heartRate: 72, temperature: 36.6, spo2: 98, weight: 70.5,
  };
  const timed = async (call) => {
    const start = performance.now();
    const result = await call();
    return { ms: performance.now() - start, result };
  };
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  // As a document screen does at idle, before any document is asked for.
  const warmUp = await timed(() => d.documents.prepareDocuments());
  const first = await timed(() => d.encounters.encounterPdf(snapshot, profile));
  const drawMs = [];
  const printMs = [];
  // Each drawn, not answered as the last document was.
  const drawn = (call) => {
    d.documents.forgetLastDocument();
    return timed(call);
  };
  for (let i = 0; i < rounds; i++) {
    drawMs.push((await drawn(() => d.encounters.encounterPdf(snapshot, profile))).ms);
    printMs.push((await drawn(() => d.encounters.printEncounterDocument(snapshot))).ms);
  }
  return { warmUpMs: warmUp.ms, firstMs: first.ms, pdfBytes: first.result.length, drawMs: median(drawMs), printMs: median(printMs) };
}

export async function measureEncounterDocuments(tools, recorder, sizes, env) {
  const folders = await makeFolders();
  const log = join(folders.root, 'opened.txt');
  try {
    await registerRecordingBrowser(folders, log);
    const page = await inWindow(tools, recorder, folders, env, 'encounter-pdf', encounterDocuments,
      { rounds: sizes.pdfRounds, clinic: clinicSettings() });
    const opened = (await readFile(log, 'utf8').catch(() => '')).trim().split('\n').filter((line) => line);
    if (opened.length !== sizes.pdfRounds)
      throw new Error(`the desktop was asked to open ${opened.length} pages, not ${sizes.pdfRounds}`);
    return page;
  } finally {
    await folders.remove();
  }
}

export function encounterFigures({ warmUpMs, firstMs, pdfBytes, drawMs, printMs }) {
  const kib = Math.round(pdfBytes / 1024);
  return [
    { name: 'documents warmed at idle (starts the worker, loads the toolkit, two throwaway documents)', value: warmUpMs,
      unit: 'ms', reference: 'the first encounter PDF after it', referenceValue: firstMs },
    { name: `encounter PDF, first of the run (${kib} KiB, after the warm-up)`, value: firstMs, unit: 'ms',
      reference: 'goal', referenceValue: 150 },
    { name: 'encounter PDF drawn again', value: drawMs, unit: 'ms', reference: 'the first of the run', referenceValue: firstMs },
    { name: 'print route end to end (profile, PDF, page, write, open)', value: printMs, unit: 'ms',
      reference: 'drawing the same document alone', referenceValue: drawMs },
  ];
}

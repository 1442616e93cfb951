// The Settings screen's data management on the test host: export as a download, clearing, import
// with its confirmation, progress and cancel, and the files it refuses.
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import type { Dialog, Page } from 'playwright-core';
import { beforeAll, beforeEach, expect, it } from 'vitest';
import { openApp, useAppInBrowser } from './browser';

type Row = Record<string, unknown>;
interface Exposed {
  data: Record<string, (...args: never[]) => Promise<unknown>>;
  invoke<T>(command: string, args: object): Promise<T>;
}
declare const window: {
  __dorvel: Exposed;
  showSaveFilePicker?: unknown;
  alert(message: string): void;
  __shownAtAlert?: { dialogs: number; moving: number };
};

// The progress lines group digits as the web view's locale does.
const app = useAppInBrowser([], { locale: 'en-US' });
let messages: string[];

// The window's web view has no save-file picker; neither has this page.
beforeAll(async () => {
  await app.browser.context.addInitScript(() => delete window.showSaveFilePicker);
  // An alert stops the page, and the window goes on showing it as it was last drawn: what was there.
  await app.browser.context.addInitScript(() => {
    const alert = window.alert.bind(window);
    window.alert = (message: string) => {
      const finite = (animation: Animation) => Number.isFinite(animation.effect?.getComputedTiming().endTime);
      window.__shownAtAlert = {
        dialogs: document.querySelectorAll('[role="dialog"], [role="alertdialog"]').length,
        moving: document.getAnimations().filter((animation) => animation.playState === 'running' && finite(animation)).length,
      };
      alert(message);
    };
  });
  app.browser.page.on('dialog', (dialog: Dialog) => {
    messages.push(dialog.message());
    void dialog.accept();
  });
});
beforeEach(() => {
  messages = [];
});

const TABLES = ['patients', 'visits', 'encounters'] as const;
// Left out where only what the records hold is compared.
const BOOKKEEPING = ['sync_id', 'device_id', 'needs_sync', 'synced_at'];

function rows(page: Page, table: string): Promise<Row[]> {
  return page.evaluate(
    (query) => window.__dorvel.invoke<Row[]>('plugin:sql|select', { db: 'sqlite:patients.db', query, values: [] }),
    `SELECT * FROM ${table} ORDER BY id`,
  );
}

async function allRows(page: Page, { withBookkeeping = true } = {}) {
  const result: Record<string, Row[]> = {};
  for (const table of TABLES) {
    const found = await rows(page, table);
    result[table] = withBookkeeping
      ? found
      : found.map((row) => Object.fromEntries(Object.entries(row).filter(([column]) => !BOOKKEEPING.includes(column))));
  }
  return result;
}

const count = async (page: Page, table: string) => (await rows(page, table)).length;

async function openSettings(): Promise<Page> {
  const { page } = app.browser;
  await openApp(page, app.host.url);
  await page.locator('.fui-Card').nth(4).click();
  await expect.poll(() => page.getByRole('button', { name: 'Ruaj' }).isEnabled(), { timeout: 30000 }).toBe(true);
  return page;
}

async function chooseBackup(page: Page, file: string) {
  await page.locator('input[type=file][accept=".json,application/json"]').setInputFiles(file);
}

async function writeBackup(name: string, content: unknown): Promise<string> {
  const file = join(app.host.tempDir, name);
  await writeFile(file, typeof content === 'string' ? content : JSON.stringify(content));
  return file;
}

const confirmDialog = (page: Page) => page.getByRole('dialog', { name: 'Importo rezervën?' });
const progressDialog = (page: Page) => page.getByRole('alertdialog', { name: 'Po importohen të dhënat…' });

// Runs a chosen backup's import to its end and answers the message it ended with.
async function importBackup(page: Page, file: string): Promise<string> {
  await chooseBackup(page, file);
  await confirmDialog(page).getByRole('button', { name: 'Importo' }).click();
  await expect.poll(() => messages.length, { timeout: 180000 }).toBe(1);
  await progressDialog(page).waitFor({ state: 'detached' });
  return messages.pop()!;
}

async function addRecords(page: Page) {
  await page.evaluate(async () => {
    const { data } = window.__dorvel as unknown as { data: Record<string, (input: object) => Promise<number>> };
    const ana = await data.addPatient({
      firstName: 'Ana', lastName: 'Hoxha', personalNumber: 'J45678901A', dateOfBirth: '1985-06-15', gender: 'female',
      email: 'ana@example.org', phone: '+355691234567', city: 'Tiranë', bloodType: 'A+', allergies: 'Penicilinë',
      medicalHistory: 'Astmë <e lehtë> & "sezonale"',
    });
    await data.addPatient({
      firstName: 'Besnik', lastName: 'Krasniqi', personalNumber: 'K12345678B', dateOfBirth: '1970-01-02', gender: 'male',
      phone: '+355681112223', city: 'Durrës',
    });
    const visit = await data.scheduleVisit({
      patientName: 'Ana Hoxha', phone: '+355691234567', scheduledAt: '2026-03-02T09:15', patientId: ana,
      durationMinutes: 30, bp: '120/80', heartRate: 72, temperature: 36.6, spo2: 98, weight: 61.5,
    });
    await data.scheduleVisit({ patientName: 'Pa Lidhje', phone: '044000111' });
    await data.saveEncounter({
      visitId: visit, patientId: ana, patientName: 'Ana Hoxha', phone: '+355691234567', subjective: 'Kollë',
      objective: 'Fishkëllima', assessment: 'Bronkit', plan: 'Kontroll pas 7 ditësh',
      prescriptions: JSON.stringify([{ drug: 'Amoxicillin', dose: '500 mg', instructions: '3 herë në ditë' }]),
      recommendations: 'Pushim', services: '[]', bp: '125/85', heartRate: 80, temperature: 37.8, spo2: 96, weight: 61,
    });
  });
}

let exported: string;

it('exports every patient, visit and encounter as velmorast-backup-<date>.json, as the database holds them', async () => {
  let page = await openSettings();
  await addRecords(page);
  page = await openSettings();
  const download = page.waitForEvent('download');
  await page.getByRole('button', { name: 'Eksporto të gjitha' }).click();
  const file = await download;
  expect(file.suggestedFilename()).toBe(`velmorast-backup-${new Date().toISOString().slice(0, 10)}.json`);
  exported = join(app.host.tempDir, 'exported.json');
  await file.saveAs(exported);
  const text = await readFile(exported, 'utf8');
  const backup = JSON.parse(text);
  expect(text).toBe(JSON.stringify(backup, null, 2));
  expect({ version: backup.version, app: backup.app }).toEqual({ version: '1.0', app: 'velmorast-v2' });
  expect(backup.data).toEqual(await allRows(page));
  expect(backup.data.patients).toHaveLength(2);
  await expect.poll(() => page.getByRole('button', { name: 'Eksporto të gjitha' }).isEnabled()).toBe(true);
});

it('clears every patient, visit and encounter after its confirmation; an import restores every column once', async () => {
  const page = await openSettings();
  const before = await allRows(page, { withBookkeeping: false });
  const settingsBefore = await page.evaluate(() => window.__dorvel.data.getAllSettings());

  await page.getByRole('button', { name: 'Pastro të gjitha' }).click();
  const clearDialog = page.getByRole('dialog', { name: 'Pastro të gjitha të dhënat?' });
  await clearDialog.getByRole('button', { name: 'Anulo' }).click();
  expect(await count(page, 'patients')).toBe(2);
  await page.getByRole('button', { name: 'Pastro të gjitha' }).click();
  await clearDialog.getByRole('button', { name: 'Fshi gjithçka' }).click();
  await expect.poll(() => messages).toEqual(['Të gjitha të dhënat u fshinë.']);
  expect(await page.evaluate(() => window.__shownAtAlert)).toEqual({ dialogs: 0, moving: 0 });
  messages = [];
  for (const table of TABLES) expect(await count(page, table), table).toBe(0);
  expect(await page.evaluate(() => window.__dorvel.data.getAllSettings())).toEqual(settingsBefore);

  await chooseBackup(page, exported);
  const body = await confirmDialog(page).textContent();
  expect(body).toContain('Rezerva përmban: 2 pacientë, 2 vizita, 1 takime.');
  expect(body).not.toContain('—');
  expect(await importBackup(page, exported)).toBe('Importimi u krye me sukses.');
  expect(await allRows(page, { withBookkeeping: false })).toEqual(before);

  expect(await importBackup(page, exported)).toBe('Importimi u krye me sukses.');
  expect(await allRows(page, { withBookkeeping: false })).toEqual(before);
});

const MALFORMED: [string, unknown, string][] = [
  ['text that is not JSON', '{"app": "velmorast-v2", "data": ', 'Nuk u arrit të lexohej skedari rezervë.'],
  ['another application tag', { app: 'velmorast-v1', data: { patients: [{ id: 9 }], visits: [], encounters: [] } },
    'Skedar rezervë i pavlefshëm.'],
  ['a missing member', { app: 'velmorast-v2', data: { patients: [{ id: 9 }], visits: [] } }, 'Skedar rezervë i pavlefshëm.'],
  ['visits as an object', { app: 'velmorast-v2', data: { patients: [{ id: 9 }], visits: {}, encounters: [] } },
    'Skedar rezervë i pavlefshëm.'],
];

it('refuses files that are not backups with their messages and writes nothing', async () => {
  const page = await openSettings();
  const before = await allRows(page);
  for (const [name, content, message] of MALFORMED) {
    await chooseBackup(page, await writeBackup(`${name}.json`, content));
    await expect.poll(() => messages, { message: name }).toEqual([message]);
    messages = [];
    expect(await confirmDialog(page).count(), name).toBe(0);
  }
  expect(await allRows(page)).toEqual(before);
});

it('reports "Import failed." at a row that names no patient and keeps the rows before it', async () => {
  const page = await openSettings();
  const patient = (id: number) => ({
    id, first_name: `P${id}`, last_name: 'Test', personal_number: `F${id}`, date_of_birth: '2000-01-01',
    gender: 'male', phone: `07${id}`, city: 'Korçë',
  });
  const visit = (id: number, patientId: number) => ({
    id, patient_name: 'P Test', phone: '07', scheduled_at: '2026-05-05T10:00', status: 'scheduled', patient_id: patientId,
  });
  const file = await writeBackup('failing.json', {
    app: 'velmorast-v2',
    data: { patients: [patient(9001), patient(9002)], visits: [visit(9001, 9001), visit(9002, 424242)], encounters: [] },
  });
  expect(await importBackup(page, file)).toBe('Importimi dështoi.');
  const ids = async (table: string) => (await rows(page, table)).map((row) => row.id).filter((id) => Number(id) > 9000);
  expect(await ids('patients')).toEqual([9001, 9002]);
  expect(await ids('visits')).toEqual([9001]);
});

// 1,000 patients and 30 encounters, no visits: the progress shows Patients and Encounters only.
// Enough rows for Cancel to stop it half-way; every row is a round trip to the host, which a busy
// machine slows many times over, so no more than that.
function largeBackup() {
  const patients = Array.from({ length: 1000 }, (_, i) => ({
    id: 1000 + i, first_name: `Emri${i}`, last_name: 'Madh', personal_number: `M${i}`, date_of_birth: '1990-01-01',
    gender: 'other', email: null, phone: `06900${i}`, city: 'Shkodër', blood_type: null, allergies: null,
    medical_history: null, created_at: '2025-01-01 08:00:00', updated_at: '2025-01-01 08:00:00',
  }));
  const encounters = Array.from({ length: 30 }, (_, i) => ({
    id: 500 + i, visit_id: null, patient_id: 1000 + i, patient_name: `Emri${i} Madh`, phone: `06900${i}`,
    subjective: 'S', created_at: '2025-01-02 08:00:00',
  }));
  return { version: '1.0', app: 'velmorast-v2', data: { patients, visits: [], encounters } };
}

it('shows the progress of a 1,000-patient import, stops it on Cancel import and completes it when run again', async () => {
  const page = await openSettings();
  const file = await writeBackup('large.json', largeBackup());
  const patientsBefore = await count(page, 'patients');
  await chooseBackup(page, file);
  expect(await confirmDialog(page).textContent()).toContain('e datës —');
  await confirmDialog(page).getByRole('button', { name: 'Importo' }).click();

  const progress = progressDialog(page);
  const patientLine = progress.getByRole('progressbar', { name: 'Patients' });
  await expect.poll(() => patientLine.getAttribute('aria-valuenow'), { timeout: 30000 }).toMatch(/^[1-9]\d?$/);
  expect(await progress.getByText(/^\d{1,3}(,\d{3})? \/ 1,000 \(\d+%\)$/).count()).toBe(1);
  expect(await progress.getByRole('progressbar', { name: 'Encounters' }).count()).toBe(1);
  expect(await progress.getByRole('progressbar', { name: 'Visits' }).count()).toBe(0);
  // Escape does not close it.
  await page.keyboard.press('Escape');
  expect(await progress.isVisible()).toBe(true);
  await progress.getByRole('button', { name: 'Anulo importimin' }).click();
  await progress.waitFor({ state: 'detached' });
  expect(messages).toEqual([]);
  const imported = (await count(page, 'patients')) - patientsBefore;
  expect(imported).toBeGreaterThan(0);
  expect(imported).toBeLessThan(1000);
  expect(await count(page, 'encounters')).toBe(1);
  expect(await page.getByRole('button', { name: 'Importo rezervën' }).isEnabled()).toBe(true);

  expect(await importBackup(page, file)).toBe('Importimi u krye me sukses.');
  expect((await count(page, 'patients')) - patientsBefore).toBe(1000);
  expect(await count(page, 'encounters')).toBe(31);
}, 300000);

// Past visits in Chromium (Tirana time, British English dates) against the test host: paging,
// search, the expanded notes, the CSV export through a download and through the save picker, and
// printing.
import { execFile } from 'node:child_process';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import type { Page } from 'playwright-core';
import { beforeAll, beforeEach, expect, it } from 'vitest';
import type * as Bridge from '../../frontend/bridge/sql';
import type * as DataService from '../../frontend/data';
import { enTranslation } from '../../frontend/i18n/en';
import { openApp, useAppInBrowser } from './browser';

declare const window: Window & {
  __dorvel: { data: typeof DataService; sql: typeof Bridge };
  showSaveFilePicker?: unknown;
  savedThroughPicker?: unknown;
};

const run = promisify(execFile);
const app = useAppInBrowser([], { timezoneId: 'Europe/Tirane', locale: 'en-GB' });
const texts = enTranslation.pastVisits;

interface StoredEncounter {
  patientName: string;
  phone: string;
  createdAt: string;
  // Stores created_at this many seconds after SQLite's now instead.
  inSeconds?: number;
  subjective?: string | null;
  objective?: string | null;
  assessment?: string | null;
  plan?: string | null;
  prescriptions?: string | null;
  recommendations?: string | null;
  patientId?: number | null;
}

// Replaces every encounter with `rows`, straight through the SQL plug-in.
async function storeEncounters(page: Page, rows: StoredEncounter[]): Promise<void> {
  await page.evaluate(async (rows) => {
    const { data, sql } = window.__dorvel;
    const db = 'sqlite:patients.db';
    await data.initDatabase();
    await sql.execute(db, 'DELETE FROM encounters');
    for (const row of rows) {
      const { lastInsertId } = await sql.execute(
        db,
        `INSERT INTO encounters (patient_name, phone, subjective, objective, assessment, plan, prescriptions,
           recommendations, created_at, patient_id) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)`,
        [
          row.patientName,
          row.phone,
          row.subjective ?? null,
          row.objective ?? null,
          row.assessment ?? null,
          row.plan ?? null,
          row.prescriptions ?? null,
          row.recommendations ?? null,
          row.createdAt,
          row.patientId ?? null,
        ],
      );
      if (row.inSeconds !== undefined)
        await sql.execute(db, "UPDATE encounters SET created_at = datetime('now', $1) WHERE id = $2", [
          `+${row.inSeconds} seconds`,
          lastInsertId,
        ]);
    }
  }, rows);
}

async function openPastVisits(page: Page): Promise<void> {
  await openApp(page, app.host.url);
  await page.getByText(enTranslation.home.pastVisits.title, { exact: true }).click();
  // The screen's module loads when it is first shown: its loading text can only go once it is there.
  await searchBox(page).waitFor();
  await page.getByText(texts.loading).waitFor({ state: 'detached' });
}

const total = (page: Page, count: number) => page.getByText(texts.total.replace('{{count}}', String(count)));
const pageText = (page: Page, shown: number, of: number) =>
  page.getByText(`Page ${shown} of ${of}`, { exact: true });
const headers = (page: Page) => page.locator('.fui-AccordionHeader');
const searchBox = (page: Page) => page.getByRole('textbox', { name: texts.searchPlaceholder });

beforeAll(async () => {
  const { page, context } = app.browser;
  // The system web view has no save picker; the picker scenario puts a stand-in back.
  await context.addInitScript(() => {
    delete (window as { showSaveFilePicker?: unknown }).showSaveFilePicker;
  });
  await openApp(page, app.host.url);
  await page.evaluate(() => window.__dorvel.data.setSetting('language', 'en'));
});

beforeEach(async () => {
  await app.browser.page.evaluate(() => {
    delete window.showSaveFilePicker;
    delete window.savedThroughPicker;
  });
});

const numbered = (n: number): StoredEncounter => ({
  patientName: `Patient ${String(n).padStart(2, '0')}`,
  phone: `04400${String(n).padStart(4, '0')}`,
  createdAt: `2025-01-${String(1 + Math.floor(n / 2)).padStart(2, '0')} ${n % 2 ? '14' : '09'}:00:00`,
});

it('pages 41 encounters three at a time of 20, newest first, the last page holding one', async () => {
  const { page } = app.browser;
  await storeEncounters(page, Array.from({ length: 41 }, (_, i) => numbered(i + 1)));
  await openPastVisits(page);
  await total(page, 41).waitFor();
  await pageText(page, 1, 3).waitFor();
  expect(await headers(page).count()).toBe(20);
  await expect.poll(() => headers(page).first().textContent()).toContain('Patient 41');

  const previous = page.getByRole('button', { name: 'Previous page' });
  const next = page.getByRole('button', { name: 'Next page' });
  expect(await previous.isDisabled()).toBe(true);
  await next.click();
  await pageText(page, 2, 3).waitFor();
  await next.click();
  await pageText(page, 3, 3).waitFor();
  expect(await headers(page).count()).toBe(1);
  expect(await headers(page).first().textContent()).toContain('Patient 01');
  expect(await next.isDisabled()).toBe(true);
});

it('shows the empty state with no encounters, without a pager and with "Export CSV" disabled', async () => {
  const { page } = app.browser;
  await storeEncounters(page, []);
  await openPastVisits(page);
  await page.getByText(texts.noEncounters).waitFor();
  await total(page, 0).waitFor();
  expect(await page.getByText(/^Page \d+ of \d+$/).count()).toBe(0);
  expect(await page.getByRole('button', { name: 'Export CSV' }).isDisabled()).toBe(true);

  await searchBox(page).fill('   ');
  await page.getByText(texts.noResults).waitFor();
});

it('searches by name and by phone, and lists every encounter for a search of blanks', async () => {
  const { page } = app.browser;
  await storeEncounters(page, [
    { patientName: 'Ana Berisha', phone: '044111222', createdAt: '2025-03-07 09:30:00' },
    { patientName: 'Besnik Hoxha', phone: '049333444', createdAt: '2025-03-06 10:00:00' },
    { patientName: 'Diana Krasniqi', phone: '045555666', createdAt: '2025-03-05 11:00:00' },
  ]);
  await openPastVisits(page);
  const names = async () => (await headers(page).allTextContents()).map((text) => /^\D+/.exec(text)![0]);

  await searchBox(page).fill('ana');
  await total(page, 2).waitFor();
  expect(await names()).toEqual(['Ana Berisha', 'Diana Krasniqi']);
  await searchBox(page).fill('333');
  await total(page, 1).waitFor();
  expect(await names()).toEqual(['Besnik Hoxha']);
  await searchBox(page).fill('  ');
  await total(page, 3).waitFor();
  expect(await names()).toEqual(['Ana Berisha', 'Besnik Hoxha', 'Diana Krasniqi']);
});

it('neither lists nor counts an encounter stored in the future until its time has come', async () => {
  const { page } = app.browser;
  await storeEncounters(page, [
    { patientName: 'Ana Berisha', phone: '044111222', createdAt: '2025-03-07 09:30:00' },
    { patientName: 'Early Bird', phone: '044999888', createdAt: '', inSeconds: 24 * 3600 },
  ]);
  await openPastVisits(page);
  await total(page, 1).waitFor();
  expect(await headers(page).count()).toBe(1);

  await page.evaluate(() =>
    window.__dorvel.sql.execute(
      'sqlite:patients.db',
      "UPDATE encounters SET created_at = datetime('now', '+2 seconds') WHERE patient_name = 'Early Bird'",
    ),
  );
  await expect
    .poll(
      async () => {
        await openPastVisits(page);
        return headers(page).count();
      },
      { timeout: 20_000, interval: 1000 },
    )
    .toBe(2);
  await total(page, 2).waitFor();
  expect(await headers(page).first().textContent()).toContain('Early Bird');
});

it('shows an opened encounter\'s notes and prescriptions, and its stored time as it stands', async () => {
  const { page } = app.browser;
  await storeEncounters(page, [
    {
      patientName: 'Ana Berisha',
      phone: '044111222',
      createdAt: '2025-03-07 09:30:00',
      subjective: 'Cough\n  for two days',
      assessment: 'Bronchitis',
      prescriptions: JSON.stringify([
        { drug: 'Ibuprofen', dose: '400mg', instructions: 'after meals' },
        { drug: 'Amoxicillin', dose: '500mg', frequency: '2x daily', duration: '5 days' },
      ]),
    },
    { patientName: 'Besnik Hoxha', phone: '049333444', createdAt: '2025-03-06 10:00:00', prescriptions: '[{"drug":' },
  ]);
  await openPastVisits(page);
  const [ana, besnik] = [headers(page).nth(0), headers(page).nth(1)];
  expect(await ana.textContent()).toBe('Ana Berisha044111222•07/03/2025, 09:30:00');

  await ana.click();
  const panel = page.locator('.fui-AccordionPanel').first();
  await panel.waitFor();
  const blocks = await panel.locator(':scope > div:first-child > div').allInnerTexts();
  expect(blocks).toEqual(['S\nSubjective\nCough\n  for two days', 'O\nObjective\n—', 'A\nAssessment\nBronchitis', 'P\nPlan\n—']);
  expect(await panel.getByText(enTranslation.encounter.prescriptions.title).isVisible()).toBe(true);
  for (const line of ['Ibuprofen', '400mg', 'after meals', 'Amoxicillin', '500mg', '2x daily · 5 days'])
    expect(await panel.getByText(line, { exact: true }).isVisible()).toBe(true);

  await besnik.click();
  const second = page.locator('.fui-AccordionPanel').nth(1);
  await second.waitFor();
  expect(await second.getByText(enTranslation.encounter.prescriptions.title).count()).toBe(0);
  expect(await panel.isVisible()).toBe(true);
});

const exported: StoredEncounter[] = [
  {
    patientName: 'Ana "Ani" Berisha',
    phone: '044111222',
    createdAt: '2025-03-07 00:30:00',
    subjective: 'Cough\nfor two days',
    plan: 'Rest',
    prescriptions: JSON.stringify([
      { drug: 'Ibuprofen', dose: '400mg', instructions: 'after meals' },
      { drug: 'Amoxicillin', dose: '500mg', frequency: '2x daily', duration: '5 days' },
    ]),
  },
  { patientName: 'Besnik Hoxha', phone: '049333444', createdAt: '2025-02-10 16:05:00', assessment: 'Ëndërr' },
];
const exportedCsv =
  '"Date & Time","Patient","Phone","Subjective","Objective","Assessment","Plan","Prescriptions"\n' +
  '"07/03/2025 00:30","Ana ""Ani"" Berisha","044111222","Cough\nfor two days","","","Rest",' +
  '"Ibuprofen 400mg after meals; Amoxicillin 500mg 2x daily 5 days"\n' +
  '"10/02/2025 16:05","Besnik Hoxha","049333444","","","Ëndërr","",""';

async function openExport(page: Page) {
  await storeEncounters(page, exported);
  await openPastVisits(page);
  await page.getByRole('button', { name: 'Export CSV' }).click();
  return page.getByRole('dialog', { name: 'Export Visits to CSV' });
}

it('downloads visits-all.csv with the exact bytes when the web view has no save picker', async () => {
  const { page } = app.browser;
  const dialog = await openExport(page);
  await dialog.getByText('2 encounters will be exported. Leave dates blank to export all.').waitFor();
  const [download] = await Promise.all([page.waitForEvent('download'), dialog.getByRole('button', { name: 'Download' }).click()]);
  expect(download.suggestedFilename()).toBe('visits-all.csv');
  expect(await readFile((await download.path())!)).toEqual(Buffer.from(exportedCsv, 'utf8'));
  await dialog.waitFor({ state: 'detached' });
});

it('downloads on Enter in a date field as its button does, and not while the dates hold no encounter', async () => {
  const { page } = app.browser;
  const dialog = await openExport(page);
  const [from, to] = [dialog.getByLabel('From date'), dialog.getByLabel('To date')];
  const downloads: string[] = [];
  const record = (download: { suggestedFilename(): string }) => downloads.push(download.suggestedFilename());
  page.on('download', record);
  try {
    await from.fill('2030-01-01');
    await dialog.getByText('0 encounters will be exported. Leave dates blank to export all.').waitFor();
    await to.press('Enter');
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    expect(await dialog.isVisible()).toBe(true);
    await from.fill('');
    await dialog.getByText('2 encounters will be exported. Leave dates blank to export all.').waitFor();
    const [download] = await Promise.all([page.waitForEvent('download'), to.press('Enter')]);
    expect(download.suggestedFilename()).toBe('visits-all.csv');
    await dialog.waitFor({ state: 'detached' });
    expect(downloads).toEqual(['visits-all.csv']);
  } finally {
    page.off('download', record);
  }
});

it('writes through the save picker where there is one, and writes nothing when it is cancelled', async () => {
  const { page } = app.browser;
  const usePicker = (outcome: 'save' | 'cancel') =>
    page.evaluate((outcome) => {
      const record = { options: null as unknown, written: [] as string[], closed: false };
      window.savedThroughPicker = record;
      window.showSaveFilePicker = async (options: unknown) => {
        record.options = options;
        if (outcome === 'cancel') throw new DOMException('The user aborted a request.', 'AbortError');
        return {
          createWritable: async () => ({
            write: async (text: string) => void record.written.push(text),
            close: async () => void (record.closed = true),
          }),
        };
      };
    }, outcome);
  const downloads: string[] = [];
  page.on('download', (download) => downloads.push(download.suggestedFilename()));

  const dialog = await openExport(page);
  await usePicker('save');
  await dialog.getByLabel('From date').fill('2025-03-07');
  await dialog.getByText('1 encounter will be exported. Leave dates blank to export all.').waitFor();
  // The blank To date is drawn in the placeholders' muted colour, the From date in the text's.
  const drawnIn = (label: string) => dialog.getByLabel(label).evaluate((field) => getComputedStyle(field).webkitTextFillColor);
  const placeholders = await page.locator('input[placeholder]').first().evaluate((field) => getComputedStyle(field, '::placeholder').color);
  expect(await drawnIn('To date')).toBe(placeholders);
  expect(await drawnIn('From date')).not.toBe(placeholders);
  await dialog.getByRole('button', { name: 'Download' }).click();
  await dialog.waitFor({ state: 'detached' });
  expect(await page.evaluate(() => window.savedThroughPicker)).toEqual({
    options: {
      suggestedName: 'visits-2025-03-07.csv',
      types: [{ description: 'CSV file', accept: { 'text/csv': ['.csv'] } }],
    },
    written: [exportedCsv.split('\n"10/02/2025')[0]],
    closed: true,
  });

  await usePicker('cancel');
  await page.getByRole('button', { name: 'Export CSV' }).click();
  await dialog.getByRole('button', { name: 'Download' }).click();
  await dialog.waitFor({ state: 'detached' });
  expect(await page.evaluate(() => window.savedThroughPicker)).toMatchObject({ written: [], closed: false });
  expect(downloads).toEqual([]);
});

interface Opened {
  target: string;
}

async function openedTargets(): Promise<Opened[]> {
  return (await fetch(`${app.host.url}/__test/opened`)).json() as Promise<Opened[]>;
}

// The text of the PDF that a print page embeds as a data URL.
async function printedText(pagePath: string): Promise<string> {
  const html = await readFile(pagePath, 'utf8');
  const base64 = /src="data:application\/pdf;base64,([^"]+)"/.exec(html)![1];
  const pdfPath = join(app.host.tempDir, 'printed.pdf');
  await writeFile(pdfPath, Buffer.from(base64, 'base64'));
  const { stdout } = await run('pdftotext', [pdfPath, '-']);
  return stdout;
}

// The patient goes the way an edit outside the application would take it: the application's own
// connections enforce the foreign key that keeps it.
async function removePatient(id: number): Promise<void> {
  await run('sqlite3', [join(app.host.dataDir, 'patients.db'), `DELETE FROM patients WHERE id = ${id}`]);
}

async function addPatient(page: Page, personalNumber: string): Promise<number> {
  return page.evaluate(
    (personalNumber) =>
      window.__dorvel.data.addPatient({
        firstName: 'Ana',
        lastName: 'Berisha',
        personalNumber,
        dateOfBirth: '1990-05-17',
        gender: 'female',
        phone: '044111222',
        city: 'Prishtinë',
      }),
    personalNumber,
  );
}

it('prints into the temporary directory under the date of the stored digits and opens the page', async () => {
  const { page } = app.browser;
  const patientId = await addPatient(page, 'K11111111A');
  await storeEncounters(page, [
    {
      patientName: 'Ana  Berisha',
      phone: '044111222',
      createdAt: '2025-03-07 00:30:00',
      assessment: 'Bronchitis',
      recommendations: 'Rest for three days',
      patientId,
    },
  ]);
  await openPastVisits(page);
  const before = (await openedTargets()).length;
  await page.getByRole('button', { name: enTranslation.encounter.summary.print }).click();

  const path = join(app.host.tempDir, 'visit-Ana-Berisha-2025-03-07.html');
  await expect.poll(async () => (await openedTargets()).slice(before), { timeout: 20_000 }).toEqual([
    { target: `file://${path}` },
  ]);
  const text = await printedText(path);
  expect(text).toMatch(/Ana\s+Berisha/);
  for (const shown of ['044111222', 'K11111111A', 'Bronchitis', 'Rest for three days', '07 March 2025', '00:30'])
    expect(text).toContain(shown);
  // The page is opened before the print settles, so the button comes back a moment later.
  await expect.poll(() => page.getByRole('button', { name: enTranslation.encounter.summary.print }).isEnabled()).toBe(true);
});

it('prints the name and phone only when the linked patient no longer exists', async () => {
  const { page } = app.browser;
  const patientId = await addPatient(page, 'K22222222B');
  await storeEncounters(page, [
    { patientName: 'Ana Berisha', phone: '044111222', createdAt: '2025-03-08 10:00:00', patientId },
  ]);
  await removePatient(patientId);
  await openPastVisits(page);
  const before = (await openedTargets()).length;
  await page.getByRole('button', { name: enTranslation.encounter.summary.print }).click();

  await expect.poll(async () => (await openedTargets()).length - before, { timeout: 20_000 }).toBe(1);
  const text = await printedText(join(app.host.tempDir, 'visit-Ana-Berisha-2025-03-08.html'));
  expect(text).toContain('Ana Berisha');
  expect(text).toContain('044111222');
  for (const gone of ['K22222222B', 'Prishtinë', '1990']) expect(text).not.toContain(gone);
});

// Backups through the Settings screen in the real window: a file given to the import's chooser is
// imported, the export lands in the download folder, and a process killed in the middle of an
// import leaves a sound patients.db that the next start imports into again to the end.
import { execFile } from 'node:child_process';
import { copyFile, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { modeOf } from './modes';
import { startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

const run = promisify(execFile);
let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('settings-import');
});

afterAll(async () => {
  await app?.driver.stop();
});

function backup(patients: number, firstId: number, visits = 0, encounters = 0) {
  const ids = Array.from({ length: patients }, (_, i) => firstId + i);
  return {
    version: '1.0',
    exportedAt: '2026-12-01T09:30:00.000Z',
    app: 'velmorast-v2',
    data: {
      patients: ids.map((id) => ({
        id, first_name: `Emri${id}`, last_name: 'Dritare', personal_number: `W${id}`, date_of_birth: '1980-02-29',
        gender: 'female', email: null, phone: `069${id}`, city: 'Elbasan', blood_type: 'O-', allergies: null,
        medical_history: null, created_at: '2025-06-01 10:00:00', updated_at: '2025-06-01 10:00:00',
      })),
      visits: ids.slice(0, visits).map((id) => ({
        id, patient_name: `Emri${id} Dritare`, phone: `069${id}`, scheduled_at: '2026-01-05T08:00', status: 'completed',
        created_at: '2025-12-30 08:00:00', patient_id: id,
      })),
      encounters: ids.slice(0, encounters).map((id) => ({
        id, visit_id: id, patient_id: id, patient_name: `Emri${id} Dritare`, phone: `069${id}`, subjective: 'Dhimbje koke',
        prescriptions: '[]', created_at: '2026-01-05 08:20:00', updated_at: '2026-01-05 08:20:00',
      })),
    },
  };
}

async function writeBackup(name: string, content: object): Promise<string> {
  const file = join(app.driver.tempDir, name);
  await writeFile(file, JSON.stringify(content));
  return file;
}

const byText = (what: string, xpath: string) =>
  waitFor(what, async () => {
    const found = await app.session.findElements(xpath);
    return found.length === 1 && found[0];
  });
const button = (text: string) =>
  byText(`the button "${text}"`, `//button[normalize-space(.) = '${text}' and not(@disabled)]`);

async function openSettings() {
  await app.session.click(await byText('the Settings card', "//*[normalize-space(text()) = 'Konfigurimet']"));
  await button('Ruaj');
}

// Gives the file to the import's chooser and confirms the import.
async function startImport(file: string) {
  const chooser = await byText('the backup chooser', "//input[@type='file' and @accept='.json,application/json']");
  await app.session.sendKeys(chooser, file);
  await app.session.click(await button('Importo'));
}

// The page's message at the end of an import, read and closed.
async function importMessage(timeoutMs: number): Promise<string> {
  const text = await waitFor('the message of the import', () => app.session.alertText(), timeoutMs);
  await app.session.acceptAlert();
  await waitFor('the progress dialog to close', async () => (await app.session.findElements("//*[@role='alertdialog']")).length === 0);
  return text;
}

const inPage = <T>(script: string) => app.session.executeAsync<T>(`const { data, sql } = window.__dorvel; ${script}`);
const patientsBetween = (low: number, high: number) =>
  inPage<number>(`const [row] = await sql.select('sqlite:patients.db',
    'SELECT COUNT(*) AS n FROM patients WHERE id BETWEEN $1 AND $2', [${low}, ${high}]); return row.n;`);

// The patient line's done count as the progress dialog shows it, or undefined before the first.
const shownProgress = () =>
  app.session.execute<number | null>(`
    const bar = document.querySelector('[role=progressbar][aria-label=Patients]');
    const counts = bar && bar.previousElementSibling.lastElementChild.textContent;
    return counts ? Number(counts.split(' / ')[0].replace(/\\D/g, '')) : null;`);

it('imports a backup given to the chooser and exports into the download folder', async () => {
  await openSettings();
  await startImport(await writeBackup('small.json', backup(400, 1, 150, 60)));
  expect(await importMessage(120000)).toBe('Importimi u krye me sukses.');
  expect(await patientsBetween(1, 400)).toBe(400);
  const counts = await inPage<number[]>(`return Promise.all([
    sql.select('sqlite:patients.db', 'SELECT COUNT(*) AS n FROM visits'),
    sql.select('sqlite:patients.db', 'SELECT COUNT(*) AS n FROM encounters'),
  ]).then((answers) => answers.map(([row]) => row.n));`);
  expect(counts).toEqual([150, 60]);

  await app.session.click(await button('Eksporto të gjitha'));
  const name = `velmorast-backup-${new Date().toISOString().slice(0, 10)}.json`;
  const text = await waitFor(`${name} in the download folder`, () =>
    readFile(join(app.driver.home, 'Downloads', name), 'utf8').catch(() => undefined),
  );
  const exported = JSON.parse(text);
  expect(exported.app).toBe('velmorast-v2');
  // The whole database, and the folder the shell made for it: the user's alone.
  expect(await modeOf(join(app.driver.home, 'Downloads', name))).toBe('600');
  expect(await modeOf(join(app.driver.home, 'Downloads'))).toBe('700');
  expect(exported.data.patients.map((row: { id: number }) => row.id)).toEqual(Array.from({ length: 400 }, (_, i) => i + 1));
  expect([exported.data.visits.length, exported.data.encounters.length]).toEqual([150, 60]);
  await app.screenshot('settings-import-done');
}, 180000);

async function integrityOfCopy(): Promise<{ check: string; patients: number }> {
  const dir = await mkdtemp(join(tmpdir(), 'dorvel-killed-db-'));
  try {
    for (const suffix of ['', '-wal', '-shm'])
      await copyFile(join(app.appConfigDir, `patients.db${suffix}`), join(dir, `patients.db${suffix}`)).catch(
        (failure: NodeJS.ErrnoException) => {
          if (failure.code !== 'ENOENT') throw failure;
        },
      );
    const sql = (statement: string) => run('sqlite3', [join(dir, 'patients.db'), statement]).then((out) => out.stdout.trim());
    return { check: await sql('PRAGMA integrity_check'), patients: Number(await sql('SELECT COUNT(*) FROM patients')) };
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

it('survives a SIGKILL in the middle of a 10,000-row import; importing the file again completes it', async () => {
  const first = 100_001;
  const file = await writeBackup('large.json', backup(10_000, first));
  await startImport(file);
  // Live progress, read from the page while the import runs.
  const early = await waitFor('the first progress', async () => {
    const shown = (await shownProgress()) ?? 0;
    return shown > 0 && shown;
  }, 60000);
  const later = await waitFor('more progress', async () => {
    const shown = (await shownProgress()) ?? 0;
    return shown >= early + 500 && shown;
  }, 60000);
  expect(later).toBeLessThan(10_000);
  await app.screenshot('settings-import-progress');

  expect(await app.driver.killApp('SIGKILL')).toBe(137);
  const killed = await integrityOfCopy();
  expect(killed.check).toBe('ok');
  expect(killed.patients - 400).toBeGreaterThanOrEqual(later);
  expect(killed.patients - 400).toBeLessThan(10_000);

  await app.restart();
  await openSettings();
  await startImport(file);
  expect(await importMessage(180000)).toBe('Importimi u krye me sukses.');
  expect(await patientsBetween(first, first + 9_999)).toBe(10_000);
  expect(await patientsBetween(1, 400)).toBe(400);
  expect(await inPage(`return sql.select('sqlite:patients.db', 'PRAGMA integrity_check');`)).toEqual([
    { integrity_check: 'ok' },
  ]);
}, 300000);

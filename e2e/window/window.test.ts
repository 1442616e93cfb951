// The application in its real window: the window itself, the bridge, the database file, downloads
// and the end of the process. The scenarios share one run and go in order; the last closes it.
import { execFile } from 'node:child_process';
import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { ownTempDir } from './modes';
import { nativeWindowGeometry, startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

const run = promisify(execFile);
let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('window');
});

afterAll(async () => {
  await app?.driver.stop();
});

it('opens one window titled "Dorvel", 800 × 600', async () => {
  expect(await nativeWindowGeometry('Dorvel')).toMatch(/^800x600\+/);
  expect(await app.session.windowRect()).toMatchObject({ width: 800, height: 600 });
  expect(await app.session.execute('return [innerWidth, innerHeight, document.title]')).toEqual([800, 600, 'Dorvel']);
  await app.screenshot('window');
});

it('answers a page script through the real bridge: paths, SQL, a file write and a refusal', async () => {
  const answers = await app.session.executeAsync<Record<string, unknown>>(`
    const { invoke, sql } = window.__dorvel;
    const temp = await invoke('plugin:path|resolve_directory', { directory: 12 });
    const db = await sql.load('sqlite:patients.db');
    const rows = await sql.select(db, 'SELECT $1 + 1 AS answer, $2 AS text', [41, 'Çështje ë']);
    const bytes = new Uint8Array([0, 1, 2, 255, ...new TextEncoder().encode('Përshëndetje')]);
    const path = temp + '/bridge-check.bin';
    const written = await invoke('plugin:fs|write_file', bytes, { path: encodeURIComponent(path) });
    const refused = await invoke('plugin:process|exit').catch((failure) => failure);
    return { temp, rows, written, refused };`);
  expect(answers).toEqual({
    temp: ownTempDir(app.driver.tempDir),
    rows: [{ answer: 42, text: 'Çështje ë' }],
    written: null,
    refused: 'Command plugin:process|exit not allowed by ACL',
  });
  const file = await readFile(join(ownTempDir(app.driver.tempDir), 'bridge-check.bin'));
  expect([...file.subarray(0, 4)]).toEqual([0, 1, 2, 255]);
  expect(file.subarray(4).toString('utf8')).toBe('Përshëndetje');
});

it('keeps patients.db in WAL mode in the configuration directory, with the schema and the 50 drugs', async () => {
  await app.session.executeAsync('await window.__dorvel.data.initDatabase();');
  const db = join(app.appConfigDir, 'patients.db');
  const query = async (sql: string) => (await run('sqlite3', [db, sql])).stdout.trim();
  expect(await query('PRAGMA journal_mode')).toBe('wal');
  expect((await query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")).split('\n')).toEqual([
    'drugs',
    'encounters',
    'patients',
    'services',
    'settings',
    'users',
    'visits',
  ]);
  expect(await query('SELECT COUNT(*) FROM drugs')).toBe('50');
});

it('saves a download the page starts in the download folder, cleaned and never over another file', async () => {
  const downloads = join(app.driver.home, 'Downloads');
  const saved = (folder: string, name: string) => readFile(join(folder, name), 'utf8').catch(() => undefined);
  const download = (name: string, text: string) =>
    app.session.execute(
      `const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([arguments[1]], { type: 'text/plain' }));
      link.download = arguments[0];
      document.body.append(link);
      link.click();
      link.remove();`,
      [name, text],
    );
  const cases = [
    { name: ' ..vizita\\raport.txt', text: 'first', lands: 'vizita_raport.txt' },
    { name: ' ..vizita\\raport.txt', text: 'second', lands: 'vizita_raport (1).txt' },
    { name: '../../dalje.txt', text: 'third', lands: 'dalje.txt' },
  ];
  for (const { name, text, lands } of cases) {
    await download(name, text);
    expect(await waitFor(`the ${text} download as ${lands}`, () => saved(downloads, lands))).toBe(text);
  }
  expect(await saved(downloads, 'vizita_raport.txt')).toBe('first');
  expect(await saved(app.driver.home, 'dalje.txt')).toBeUndefined();
  // Each was written aside until complete; nothing of that is left.
  expect((await readdir(downloads)).sort()).toEqual(['dalje.txt', 'vizita_raport (1).txt', 'vizita_raport.txt']);
});

it('ends with exit code 0 when its window is closed', async () => {
  expect(await app.session.closeWindow()).toEqual([]);
  expect(await app.driver.exitCode()).toBe(0);
});

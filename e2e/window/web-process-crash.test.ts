// The window's web process killed from outside: the shell loads the application page again, which
// opens on Home with its calls answering, and says why in its log.
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { processesOf } from './processes';
import { outputDir, startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

const homeTitlePath = "//*[normalize-space(text()) = 'Sistemi i Menaxhimit të Klinikës']";
const patientsCardPath = "//*[normalize-space(text()) = 'Pacientët']";
const homeButtonPath = "//button[normalize-space(.) = 'Ballina']";

let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('web-process-crash');
});

afterAll(async () => {
  await app?.driver.stop();
});

it('comes back on Home, answering calls, after its web process is killed', async () => {
  const [card] = await waitFor('the patients card', async () => {
    const found = await app.session.findElements(patientsCardPath);
    return found.length === 1 && found;
  });
  await app.session.click(card);
  await waitFor('the patients screen', async () => (await app.session.findElements(homeButtonPath)).length === 1);

  const webProcesses = await processesOf(app.driver.home, 'WebKitWebProcess');
  expect(webProcesses.length).toBeGreaterThan(0);
  for (const pid of webProcesses) process.kill(pid, 'SIGKILL');

  // The driver's page goes with the process: it answers again once the page is back.
  await waitFor('Home again', async () => (await app.session.findElements(homeTitlePath)).length === 1, 30000);
  expect(await app.session.findElements(homeButtonPath)).toEqual([]);
  const answer = await app.session.executeAsync(`
    const { sql } = window.__dorvel;
    const db = await sql.load('sqlite:patients.db');
    return { wire: typeof window.__dorvelWire, rows: await sql.select(db, 'SELECT 6 * 7 AS answer', []) };`);
  expect(answer).toEqual({ wire: 'object', rows: [{ answer: 42 }] });
  const replaced = await processesOf(app.driver.home, 'WebKitWebProcess');
  expect(replaced.some((pid) => !webProcesses.includes(pid))).toBe(true);

  await app.driver.stop();
  const log = await readFile(join(outputDir, 'web-process-crash.app.log'), 'utf8');
  expect(log).toContain('the web process of the window ended (it crashed)');
});

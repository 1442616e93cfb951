// Another program cuts patients.db-wal short while the application runs, as a sync or backup tool
// working on the folder may: the next save is refused with a message, and patients.db still opens
// after the exit, holding what had reached it before.
import { execFile } from 'node:child_process';
import { truncate } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

const run = promisify(execFile);
let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('journal');
});

afterAll(async () => {
  await app?.driver.stop();
});

const sqlite = async (statement: string) =>
  (await run('sqlite3', [join(app.appConfigDir, 'patients.db'), statement])).stdout.trim();

// Starts a call of the data service and leaves its answer in the page.
const start = (call: string, ...values: string[]) =>
  app.session.execute(
    `window.__answer = window.__dorvel.data.${call}.then((answer) => 'saved ' + answer, (failure) => failure);`,
    values,
  );
const answered = () => app.session.executeAsync<string>('return await window.__answer;');
const register = (firstName: string, personalNumber: string) =>
  start(
    `addPatient({ firstName: arguments[0], lastName: 'Hoxha', personalNumber: arguments[1],
      dateOfBirth: '1990-01-01', gender: 'female', phone: '069', city: 'Fier' })`,
    firstName,
    personalNumber,
  );

it('refuses the save after the journal was cut short, with the message', async () => {
  await register('Ana', 'A1');
  expect(await answered()).toMatch(/^saved \d+$/);
  // Copied into patients.db by another connection, as the application does at 1,000 pages.
  await sqlite('PRAGMA wal_checkpoint');
  await register('Besa', 'B2');
  expect(await answered()).toMatch(/^saved \d+$/);

  // Besa's pages are only in the journal; the next save writes none of them.
  await truncate(join(app.appConfigDir, 'patients.db-wal'), 0);
  await start("setSetting('clinic_name', arguments[0])", 'Klinika Drita');
  expect(await waitFor('the message', () => app.session.alertText())).toBe(
    'Një program tjetër ndryshoi skedarin e ditarit të bazës së të dhënave ndërsa Dorvel ishte i hapur. ' +
      'Për të mbrojtur regjistrimet, asgjë nuk ruhet më derisa Dorvel të hapet përsëri; ndryshimet e fundit mund të mungojnë. ' +
      'Mbylleni Dorvel dhe hapeni përsëri.',
  );
  await app.session.acceptAlert();
  expect(await answered()).toMatch(/^the database journal was changed by another program/);
});

it('leaves a patients.db that opens after the exit, with what had reached it', async () => {
  expect(await app.session.closeWindow()).toEqual([]);
  expect(await app.driver.exitCode()).toBe(0);
  expect(await sqlite('PRAGMA integrity_check')).toBe('ok');
  expect(await sqlite('SELECT first_name FROM patients')).toBe('Ana');
  expect(await sqlite("SELECT count(*) FROM settings WHERE key = 'clinic_name'")).toBe('0');
});

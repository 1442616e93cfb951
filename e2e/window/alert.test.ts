// The page's alert as the shell shows it, in the application as users start it: after "Delete
// everything" the clearing's dialog is gone from the window before the alert opens, and the alert
// carries the application's name and a button in the interface language.
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { dialogId, press, visibleWindows, windowTitle, wordsOn } from './desktop';
import { startPlain, type PlainRun } from './plainWindow';
import { waitFor } from './wait';

const run = promisify(execFile);
let app: PlainRun;

beforeAll(async () => {
  app = await startPlain('alert');
});

afterAll(async () => {
  await app?.stop();
});

// What the reading may lose: a letter's marks, a short word's capitals.
const plain = (text: string) => text.replace(/[ëé]/g, 'e').replace(/ç/g, 'c').toLowerCase();

it.each([
  ['sq', 'Orari', 'Emri i Mjekut', 'Fshi gjithçka', 'Të gjitha të dhënat u fshinë.', 'Në rregull'],
  ['en', 'Schedule', 'Doctor Name', 'Delete everything', 'All data cleared.', 'OK'],
])('in %s, clears, draws the page without the question, then alerts', async (language, home, settings, question, done, ok) => {
  if (language !== 'sq') {
    await app.press(['ctrl+q']);
    expect(await app.exitCode()).toBe(0);
    await run('sqlite3', [join(app.appConfigDir, 'patients.db'), `INSERT OR REPLACE INTO settings (key, value) VALUES ('language', '${language}')`]);
    await app.restart();
  }
  // From no focus Shift+Tab starts at Home's end: its last card, then Settings.
  await app.waitForScreen('Home', (words) => words.includes(home));
  await app.press(['shift+Tab', 'shift+Tab', 'Return']);
  await app.waitForScreen('Settings', (words) => words.includes(settings));
  // The screen opens on its first clinic field: six more, Save, two uploads, two languages, export,
  // import, then the clearing; its question opens on Cancel, and "Delete everything" is before it.
  await app.press([...Array<string>(14).fill('Tab'), 'Return']);
  await app.waitForScreen('the question', (words) => plain(words).includes(plain(question)));
  await app.press(['shift+Tab', 'Return']);

  const alert = await dialogId();
  expect(await windowTitle(alert)).toBe('Dorvel');
  const read = plain(await wordsOn(`alert-${language}`, 'whole', alert));
  expect(read).toContain(plain(done));
  expect(read).toContain(plain(ok));
  // Moved off the window, the alert hides nothing of what the window shows behind it.
  await run('xdotool', ['windowmove', alert, '900', '700']);
  expect(plain(await wordsOn(`alert-${language}-behind`, 'whole', app.window))).not.toContain(plain(question));
  await press(['Return'], alert);
  await waitFor('the alert to close', async () => (await visibleWindows()).length === 1);
}, 240_000);

// The download notice reached with Tab alone, in the application as users start it: Tab goes from
// the page's last control to the notice's first button, through its buttons, and back into the
// page at its first control; Shift+Tab goes the same round backwards. "Hap" then hands the backup
// to the desktop's default application for JSON, a recorder in the run's own XDG folders.
import { execFile } from 'node:child_process';
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startPlain, type PlainRun } from './plainWindow';
import { openedPath, registerRecorder } from './recorder';
import { waitFor } from './wait';

const run = promisify(execFile);
let app: PlainRun;
let openedLog: string;

beforeAll(async () => {
  app = await startPlain('download-notice-keys', async (folders) => {
    openedLog = await registerRecorder(folders, 'application/json');
  });
});

afterAll(async () => {
  await app?.stop();
});

const tabs = (count: number, key = 'Tab') => Array<string>(count).fill(key);

it('takes the notice into the round of Tab and Shift+Tab, and opens the file from it', async () => {
  await app.waitForScreen('Home', (words) => words.includes('Orari') && words.includes('Pacient'));
  // From no focus, Shift+Tab starts at the page's end: the last card, then Settings before it.
  await app.press(['shift+Tab', 'shift+Tab', 'Return']);
  await app.waitForScreen('Settings', (words) => words.includes('Emri i Mjekut'));
  // The screen opens on its first clinic field: six more, Save, two uploads, two languages, then
  // the backup's export.
  await app.press([...tabs(12), 'Return']);
  const downloads = join(app.home, 'Downloads');
  const [backup] = await waitFor('the backup in the download folder', async () => {
    const names = await readdir(downloads).catch(() => []);
    return names.length === 1 && names;
  });
  // The pointer resting over the notice keeps it shown while the screen is read.
  await run('xdotool', ['mousemove', '--window', app.window, '400', '580']);
  await app.waitForScreen('the notice', (words) => words.includes(backup), 'bottom');

  // Past the import and the clearing, "Hap"; one back is the page's last control, the clearing.
  await app.press([...tabs(3), 'shift+Tab', 'Return']);
  const question = (words: string) => words.includes('Ky veprim nuk mund');
  await app.waitForScreen('the clearing question', question);
  await app.press(['Escape']);
  await app.waitForScreen('the question gone', (words) => !question(words));
  // "Hap", "Shfaq në dosje", the close button, then the page's first control; from there
  // backwards the close button, "Shfaq në dosje" and "Hap".
  await app.press([...tabs(4), ...tabs(3, 'shift+Tab'), 'Return']);
  const opened = await waitFor('the recorder to be started', () => readFile(openedLog, 'utf8').catch(() => undefined));
  expect(openedPath(opened)).toBe(join(downloads, backup));
}, 240_000);

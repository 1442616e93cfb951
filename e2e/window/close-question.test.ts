// Closing from the keyboard, in the application as users start it: with a half-written encounter,
// Ctrl+W and Ctrl+Q ask first, in the interface language, under the application's name; "stay"
// (the default answer) keeps the window and what was typed, "close anyway" ends the program. With
// nothing unsaved both keys end it at once, as before.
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
  app = await startPlain('close-question');
});

afterAll(async () => {
  await app?.stop();
});

const languages = {
  sq: { home: 'Orari', form: 'Emri i Pacientit', question: 'Keni të dhëna', buttons: ['Mbyll gjithsesi', 'ndro'], closeAnyway: 'alt+m' },
  en: { home: 'Schedule', form: 'Patient Name', question: 'You have changes that have not been saved', buttons: ['Close anyway', 'Stay'], closeAnyway: 'alt+a' },
};

// The new encounter is Home's first card; its name field comes after Home, the look-up and "add".
async function writeHalfAnEncounter(language: keyof typeof languages, name: string): Promise<void> {
  const texts = languages[language];
  await app.waitForScreen('Home', (words) => words.includes(texts.home));
  await app.press(['Tab', 'Return']);
  await app.waitForScreen('the encounter form', (words) => words.includes(texts.form));
  await app.press(['Tab', 'Tab', 'Tab', 'Tab']);
  await run('xdotool', ['type', '--delay', '40', name]);
  await app.waitForScreen('the name typed', (words) => words.includes(name));
}

async function question(language: keyof typeof languages, name: string): Promise<string> {
  const dialog = await dialogId();
  expect(await windowTitle(dialog)).toBe('Dorvel');
  const read = await wordsOn(`close-question-${language}-${name}`, 'whole', dialog);
  const texts = languages[language];
  // The reading may lose a letter's marks, never the words without them.
  for (const words of [texts.question.replace(/ë/g, ''), ...texts.buttons]) {
    expect(read.replace(/[ëé]/g, '')).toContain(words.replace(/ë/g, ''));
  }
  return dialog;
}

const dialogClosed = () => waitFor('the question to close', async () => (await visibleWindows()).length === 1);

it('asks before Ctrl+W or Ctrl+Q closes a half-written encounter; staying keeps it', async () => {
  await writeHalfAnEncounter('sq', 'Drita Berisha');
  await app.press(['ctrl+w']);
  await press(['Return'], await question('sq', 'ctrl-w'));
  await dialogClosed();
  await app.waitForScreen('the name still there', (words) => words.includes('Drita Berisha'));
  await app.press(['ctrl+q']);
  await press(['Escape'], await question('sq', 'ctrl-q'));
  await dialogClosed();
  await app.waitForScreen('the name still there', (words) => words.includes('Drita Berisha'));
  await app.press(['ctrl+w']);
  await press([languages.sq.closeAnyway], await question('sq', 'close-anyway'));
  expect(await app.exitCode()).toBe(0);
}, 240_000);

it.each([['ctrl+w'], ['ctrl+q']])('ends at once on %s with nothing unsaved', async (keys) => {
  await app.restart();
  await app.waitForScreen('Home', (words) => words.includes(languages.sq.home));
  await app.press([keys]);
  expect(await app.exitCode()).toBe(0);
}, 120_000);

it('asks in English when the interface is English', async () => {
  const database = join(app.appConfigDir, 'patients.db');
  await run('sqlite3', [database, "INSERT OR REPLACE INTO settings (key, value) VALUES ('language', 'en')"]);
  await app.restart();
  await writeHalfAnEncounter('en', 'Drita Berisha');
  await app.press(['ctrl+q']);
  await press([languages.en.closeAnyway], await question('en', 'close-anyway'));
  expect(await app.exitCode()).toBe(0);
}, 240_000);

// Closing from the keyboard, in the application as users start it: with a half-written encounter,
// Ctrl+W and Ctrl+Q ask first, in the interface language, under the application's name; "stay"
// (the default answer) keeps the window and what was typed, "close anyway" ends the program. With
// nothing unsaved both keys end it at once, as before. The test build, driven by WebDriver, asks
// the same question the same way.
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { dialogId, press, visibleWindows, windowTitle, wordsOn } from './desktop';
import { startPlain, type PlainRun } from './plainWindow';
import { onlyElement, waitFor } from './wait';
import { ELEMENT_KEY } from './webdriver';
import { startWindow } from './window';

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

it('asks the same in the test build, whose view a driver drives', async () => {
  await app.stop();
  const driven = await startWindow('close-question-driven');
  try {
    await driven.session.click(await onlyElement(driven.session, 'the New Visit card', "//*[normalize-space(text()) = 'Vizitë e Re']"));
    const name = await onlyElement(driven.session, 'the name field', "//input[@placeholder = 'Emri i plotë']");
    await driven.session.sendKeys(name, 'Drita Berisha');
    await press(['ctrl+w']);
    await press(['Return'], await question('sq', 'driven-stay'));
    await dialogClosed();
    expect(await driven.session.execute('return arguments[0].value', [{ [ELEMENT_KEY]: name }])).toBe(
      'Drita Berisha',
    );
    await press(['ctrl+w']);
    await press([languages.sq.closeAnyway], await question('sq', 'driven-close-anyway'));
    expect(await driven.driver.exitCode()).toBe(0);
  } finally {
    await driven.driver.stop();
  }
}, 240_000);

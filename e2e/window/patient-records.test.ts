// A patient's way through the real window: registered through the form (with its alert), found
// in the list, opened, and the history exported into the download folder, which a notice over the
// page names; its "Hap" hands the file to the desktop's default application for PDFs, a recorder
// registered in the run's own XDG folders. The desktop's edit keys, sent as real X key presses,
// work in a field.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { press, windowId, wordsOn } from './desktop';
import { ELEMENT_KEY } from './webdriver';
import { modeOf } from './modes';
import { startWindow, type WindowRun } from './window';
import { openedPath, registerRecorder } from './recorder';
import { waitFor } from './wait';

const run = promisify(execFile);
let app: WindowRun;
let openedLog: string;

beforeAll(async () => {
  app = await startWindow('patient-records', async (driver) => {
    openedLog = await registerRecorder(driver, 'application/pdf');
  });
});

afterAll(async () => {
  await app?.driver.stop();
});

const one = async (what: string, xpath: string) =>
  (await waitFor(what, async () => (await app.session.findElements(xpath))[0]))!;
const byPlaceholder = (placeholder: string) => one(`the input "${placeholder}"`, `//input[@placeholder = '${placeholder}']`);
const button = (text: string) => one(`the button "${text}"`, `//button[normalize-space(.) = '${text}']`);
const text = (shown: string) => one(`the text "${shown}"`, `//*[normalize-space(text()) = '${shown}']`);

it('registers a patient through the form, confirmed by the alert, and lists them', async () => {
  await app.session.click(await text('Pacientët'));
  await app.session.click(await button('Shto Pacientin e Parë'));
  const typed: Array<[string, string]> = [
    ['Shkruani emrin', 'Drita'],
    ['Shkruani mbiemrin', 'Krasniqi'],
    ['Shkruani numrin personal', '1122334455'],
    ['+383 XX XXX XXX', '+383 (44) 555-666'],
    ['Qyteti', 'Gjakovë'],
  ];
  for (const [placeholder, value] of typed) await app.session.sendKeys(await byPlaceholder(placeholder), value);
  // The date input's own fields follow the locale; its value is set as a user's pick would set it.
  await app.session.execute(
    `const input = document.querySelector('input[type="date"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, '1990-05-17');
    input.dispatchEvent(new Event('input', { bubbles: true }));`,
  );
  await app.session.click(await one('the radio "Femër"', "//label[normalize-space(.) = 'Femër']"));
  await app.session.click(await button('Regjistro Pacientin'));
  expect(await waitFor('the success alert', () => app.session.alertText())).toBe('Pacienti u regjistrua me sukses!');
  await app.session.acceptAlert();
  await text('Lista e Pacientëve');
  await text('Drita Krasniqi');
  expect(await app.session.text(await text('+38344555-666'))).toBe('+38344555-666');
  await app.screenshot('patient-list');
});

it('selects all, cuts, undoes, copies and pastes in a field with the desktop\'s keys', async () => {
  const search = await byPlaceholder('Kërko pacientë sipas emrit, mbiemrit, numrit personal...');
  await app.session.sendKeys(search, 'Drita');
  const value = () => app.session.execute('return arguments[0].value', [{ [ELEMENT_KEY]: search }]);
  const after = async (keys: string[], expected: string) => {
    await press(keys);
    await waitFor(`"${expected}" after ${keys.join(' ')}`, async () => (await value()) === expected);
  };
  await after(['ctrl+a', 'ctrl+c', 'End', 'ctrl+v'], 'DritaDrita');
  await after(['ctrl+z'], 'Drita');
  await after(['ctrl+a', 'ctrl+x'], '');
  await after(['ctrl+v'], 'Drita');
  await after(['ctrl+a', 'BackSpace'], '');
});

it('opens the patient and exports the history into the download folder, which the window names', async () => {
  await app.session.click(await text('Drita Krasniqi'));
  await text('Informacion Personal');
  // Resting over the notice keeps it shown until it is used.
  await run('xdotool', ['mousemove', '--window', await windowId(), '400', '580']);
  await app.session.click(await button('Export PDF'));
  const file = join(app.driver.home, 'Downloads', 'history-Drita-Krasniqi.pdf');
  const bytes = await waitFor('the history PDF', async () => {
    const content = await readFile(file).catch(() => undefined);
    return content && content.length > 0 && content;
  });
  // "U ruajt: <name>": the "U" may run into the page's words beside it.
  await waitFor(
    'the notice naming the file',
    async () => (await wordsOn('download-notice', 'bottom')).includes('ruajt: history-Drita-Krasniqi.pdf'),
    60000,
  );
  await press(['alt+h']);
  const opened = await waitFor('the recorder to be started', () => readFile(openedLog, 'utf8').catch(() => undefined));
  expect(openedPath(opened)).toBe(file);
  expect(bytes.subarray(0, 5).toString()).toBe('%PDF-');
  expect(await modeOf(file)).toBe('600');
  const { stdout } = await run('pdftotext', ['-raw', '-enc', 'UTF-8', file, '-']);
  expect(stdout).toContain('Drita Krasniqi');
  expect(stdout).toContain('17 May 1990');
  await app.screenshot('patient-detail');
  // Reading the screen takes seconds on a busy machine.
}, 150_000);

// A patient's way through the real window: registered through the form (with its alert), found
// in the list, opened, and the history exported into the download folder.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

const run = promisify(execFile);
let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('patient-records');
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

it('opens the patient and exports the history into the download folder', async () => {
  await app.session.click(await text('Drita Krasniqi'));
  await text('Informacion Personal');
  await app.session.click(await button('Export PDF'));
  const file = join(app.driver.home, 'Downloads', 'history-Drita-Krasniqi.pdf');
  const bytes = await waitFor('the history PDF', async () => {
    const content = await readFile(file).catch(() => undefined);
    return content && content.length > 0 && content;
  });
  expect(bytes.subarray(0, 5).toString()).toBe('%PDF-');
  const { stdout } = await run('pdftotext', ['-raw', '-enc', 'UTF-8', file, '-']);
  expect(stdout).toContain('Drita Krasniqi');
  expect(stdout).toContain('17 May 1990');
  await app.screenshot('patient-detail');
});

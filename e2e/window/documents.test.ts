// Long documents made in the real window: a patient history and an encounter with a long note.
// While a PDF is made the page's own timers keep firing, so the window is not frozen, and the file
// in ~/Downloads is whole and readable, prints the table of characters as typed in embedded fonts
// and adds no hyphen; the memory the long note took is handed back after it.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { characterLine, documentFaults, fontsOf, readPages } from '../browser/documentCheck';
import { figuresOf, processesOf } from './processes';
import { startWindow, type WindowRun } from './window';
import { onlyElement, waitFor } from './wait';

const run = promisify(execFile);
const ENCOUNTERS = 200;
// A letterhead long enough to wrap, in the words that the toolkit once broke with hyphens.
const CLINIC_NAME = 'Ordinanca e Mjekësisë Familjare “Shëndeti” – Dr. Krasniqi & Bashkëpunëtorët, Prishtinë';
const ADDRESS = 'Rruga “Nënë Tereza”, Hyrja 2, Kati 3, Lagjja Kalabria';
let app: WindowRun;

// The longest wait between two runs of a 10 ms page timer, from just before `click` until the whole
// PDF is at `saved`; `sample` runs meanwhile.
async function longestTimerWait(click: () => Promise<unknown>, saved: string, sample = async () => {}): Promise<number> {
  await app.session.execute(`
    const timer = { last: performance.now(), longest: 0 };
    timer.id = setInterval(() => {
      const now = performance.now();
      timer.longest = Math.max(timer.longest, now - timer.last);
      timer.last = now;
    }, 10);
    window.__documentTimer = timer;`);
  await click();
  const whole = async () => {
    await sample();
    const bytes = await readFile(saved).catch(() => undefined);
    return bytes?.subarray(-8).toString('latin1').includes('%%EOF') ? bytes : undefined;
  };
  await waitFor('the whole PDF in the download folder', whole, 60000);
  return app.session.execute<number>(`
    const timer = window.__documentTimer;
    clearInterval(timer.id);
    return Math.max(timer.longest, performance.now() - timer.last);`);
}

beforeAll(async () => {
  app = await startWindow('documents');
});

afterAll(async () => {
  await app?.driver.stop();
});

it(`makes a history of ${ENCOUNTERS} encounters while a page timer keeps firing`, async () => {
  await app.session.executeAsync(
    `const { data } = window.__dorvel;
    const patientId = await data.addPatient({ firstName: 'Teuta', lastName: 'Gashi', personalNumber: 'T0001',
      dateOfBirth: '1975-04-09', gender: 'female', phone: '044777888', city: 'Prishtinë' });
    for (let i = 1; i <= arguments[0]; i++)
      await data.saveEncounter({ patientId, patientName: 'Teuta Gashi', phone: '044777888',
        subjective: 'Encounter ' + i + ': cough and a mild fever for three days.\\n' + arguments[1],
        assessment: 'Acute bronchitis.',
        prescriptions: JSON.stringify([{ drug: 'Amoxicillin', dose: '500mg', instructions: '3x1' }]) });
    await data.setSetting('clinic_name', arguments[2]);
    await data.setSetting('address', arguments[3]);
    await data.setSetting('city', 'Prishtinë');`,
    [ENCOUNTERS, characterLine, CLINIC_NAME, ADDRESS],
  );
  await app.session.click(await onlyElement(app.session, 'the Patients card', "//*[normalize-space(text()) = 'Pacientët']"));
  await app.session.click(await onlyElement(app.session, 'the patient to open', "//button[@aria-label = 'Shiko']"));
  const exportButton = await onlyElement(app.session, 'Export PDF', "//button[normalize-space(.) = 'Export PDF' and not(@disabled)]");
  // The click comes once the document worker is warm, as it is after the doctor has looked at the
  // screen for a moment, and makes the history itself, as when clicked before it was made ahead.
  await app.session.executeAsync(`const { documents } = window.__dorvel;
    await documents.prepareDocuments();
    documents.forgetLastDocument();`);
  const saved = join(app.driver.home, 'Downloads', 'history-Teuta-Gashi.pdf');
  expect(await longestTimerWait(() => app.session.click(exportButton), saved)).toBeLessThan(100);
  const { stdout } = await run('pdftotext', [saved, '-']);
  expect(stdout).toMatch(new RegExp(`Clinical History\\s+\\(${ENCOUNTERS} encounters\\)`, 'i'));
  for (const i of [1, ENCOUNTERS]) expect(stdout).toContain(`Encounter ${i}: cough`);
  const inputs = [CLINIC_NAME, ADDRESS, 'Teuta Gashi Prishtinë', 'cough and a mild fever for three days.', characterLine];
  expect(documentFaults(await readPages(saved), { margin: 48, headings: [], inputs, typedLines: [characterLine] })).toEqual([]);
  expect(await fontsOf(saved)).toEqual(['DejaVuSans yes', 'LiberationSans yes', 'LiberationSans-Bold yes']);
});

// Large enough that the worker's heap grows by some 200 MiB; a megabyte takes about 10 s here.
const NOTE_LINES = 1000;

it(`makes an encounter with a note of ${NOTE_LINES} lines unfrozen, and hands its memory back`, async () => {
  // Home, from whichever screen the test before left open. The visit is for someone new: the
  // history's patient would be linked by the phone a moment after it is typed, and the card that
  // then appears moves the save button from under a click already on its way.
  for (const home of await app.session.findElements("//button[normalize-space(.) = 'Ballina']")) await app.session.click(home);
  await app.session.click(await onlyElement(app.session, 'the New Visit card', "//*[normalize-space(text()) = 'Vizitë e Re']"));
  await onlyElement(app.session, 'the name field', "//input[@placeholder = 'Emri i plotë']");
  const lines = Array.from({ length: NOTE_LINES }, (_, i) =>
    `Line ${i + 1}: kollë e thatë prej tri ditësh, pa temperaturë, me dhimbje të fytit gjatë natës. `.repeat(4));
  const note = [characterLine, ...lines].join('\n');
  await app.session.executeAsync(
    `const set = (element, value) => {
      const prototype = element instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
      Object.getOwnPropertyDescriptor(prototype, 'value').set.call(element, value);
      element.dispatchEvent(new Event('input', { bubbles: true }));
    };
    set(document.querySelector('input[placeholder="Emri i plotë"]'), 'Drita Berisha');
    set(document.querySelector('input[type="tel"]'), '044555000');
    set(document.querySelector('textarea[placeholder^="Ankesa kryesore"]'), arguments[0]);
    await window.__dorvel.documents.prepareDocuments();`,
    [note],
  );
  await app.session.click(await onlyElement(app.session, 'the save button', "//button[normalize-space(.) = 'Përfundo Vizitën']"));
  const download = await waitFor('Download PDF', async () =>
    (await app.session.findElements("//button[normalize-space(.) = 'Shkarko PDF' and not(@disabled)]"))[0], 60000);
  const [webProcess] = await processesOf(app.driver.home, 'WebKitWebProcess');
  const residentMib = async () => (await figuresOf(webProcess)).residentKiB / 1024;
  const before = await residentMib();
  let peak = before;
  const saved = join(app.driver.home, 'Downloads', `visit-Drita-Berisha-${new Date().toISOString().slice(0, 10)}.pdf`);
  const longestMs = await longestTimerWait(() => app.session.click(download), saved, async () => {
    peak = Math.max(peak, await residentMib());
  });
  // Drawn on the page's thread, such a document held it for seconds; the summary's own layout of the
  // long note takes a frame or two here.
  expect(longestMs).toBeLessThan(250);
  const { stdout } = await run('pdftotext', [saved, '-']);
  for (const line of [1, NOTE_LINES]) expect(stdout).toContain(`Line ${line}: kollë`);
  const inputs = [CLINIC_NAME, ADDRESS, 'Drita Berisha', note];
  expect(documentFaults(await readPages(saved), { margin: 48, headings: [], inputs, typedLines: [characterLine] })).toEqual([]);
  expect(await fontsOf(saved)).toEqual(['DejaVuSans yes', 'LiberationSans yes', 'LiberationSans-Bold yes']);
  // The document took its memory and gave it back: the worker that laid it out has ended.
  expect(peak - before).toBeGreaterThan(100);
  await waitFor('the memory handed back', async () => (await residentMib()) - before < 100 || undefined, 10000);
}, 120000);

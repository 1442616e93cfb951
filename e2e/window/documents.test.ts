// A long patient history made in the real window: while its PDF is made the page's own timers keep
// firing, so the window is not frozen, and the file in ~/Downloads is whole and readable.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startWindow, type WindowRun } from './window';
import { onlyElement, waitFor } from './wait';

const run = promisify(execFile);
const ENCOUNTERS = 200;
let app: WindowRun;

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
      dateOfBirth: '1975-04-09', gender: 'female', phone: '044777888', city: 'Pejë' });
    for (let i = 1; i <= arguments[0]; i++)
      await data.saveEncounter({ patientId, patientName: 'Teuta Gashi', phone: '044777888',
        subjective: 'Encounter ' + i + ': cough and a mild fever for three days.', assessment: 'Acute bronchitis.',
        prescriptions: JSON.stringify([{ drug: 'Amoxicillin', dose: '500mg', instructions: '3x1' }]) });`,
    [ENCOUNTERS],
  );
  await app.session.click(await onlyElement(app.session, 'the Patients card', "//*[normalize-space(text()) = 'Pacientët']"));
  await app.session.click(await onlyElement(app.session, 'the patient to open', "//button[@aria-label = 'Shiko']"));
  const exportButton = await onlyElement(app.session, 'Export PDF', "//button[normalize-space(.) = 'Export PDF' and not(@disabled)]");
  // The click comes once the document worker is warm, as it is after the doctor has looked at the
  // screen for a moment.
  await app.session.executeAsync('await window.__dorvel.documents.prepareDocuments();');
  // The longest wait between two runs of a 10 ms timer, from just before the click until it stops.
  await app.session.execute(`
    const timer = { last: performance.now(), longest: 0 };
    timer.id = setInterval(() => {
      const now = performance.now();
      timer.longest = Math.max(timer.longest, now - timer.last);
      timer.last = now;
    }, 10);
    window.__documentTimer = timer;`);
  await app.session.click(exportButton);
  const saved = join(app.driver.home, 'Downloads', 'history-Teuta-Gashi.pdf');
  const whole = async () => {
    const bytes = await readFile(saved).catch(() => undefined);
    return bytes?.subarray(-8).toString('latin1').includes('%%EOF') ? bytes : undefined;
  };
  await waitFor('the whole PDF in the download folder', whole, 60000);
  const longestMs = await app.session.execute<number>(`
    const timer = window.__documentTimer;
    clearInterval(timer.id);
    return Math.max(timer.longest, performance.now() - timer.last);`);
  expect(longestMs).toBeLessThan(100);
  const { stdout } = await run('pdftotext', [saved, '-']);
  expect(stdout).toMatch(new RegExp(`Clinical History\\s+\\(${ENCOUNTERS} encounters\\)`, 'i'));
  for (const i of [1, ENCOUNTERS]) expect(stdout).toContain(`Encounter ${i}: cough`);
});

// A name restored from a backup may hold control characters. Her history's Export PDF still saves
// a file in ~/Downloads, under the name with each run of them as one space, and the window stays on
// the application: the web view drops a download name with a line break and would show the PDF in
// the window instead, where no key leads back.
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startWindow, type WindowRun } from './window';
import { onlyElement, waitFor } from './wait';

let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('download-names');
});

afterAll(async () => {
  await app?.driver.stop();
});

it('saves the history of a patient whose first name holds CR, LF, tab and NUL', async () => {
  await app.session.executeAsync(
    `await window.__dorvel.data.addPatient({ firstName: arguments[0], lastName: 'Berisha', personalNumber: 'N0001',
      dateOfBirth: '1980-02-03', gender: 'female', phone: '044111222', city: 'Prizren' });`,
    ['Ana\r\nMaria\tDrita\0'],
  );
  await app.session.click(await onlyElement(app.session, 'the Patients card', "//*[normalize-space(text()) = 'Pacientët']"));
  await app.session.click(await onlyElement(app.session, 'the patient to open', "//button[@aria-label = 'Shiko']"));
  await app.session.click(
    await onlyElement(app.session, 'Export PDF', "//button[normalize-space(.) = 'Export PDF' and not(@disabled)]"),
  );
  const saved = join(app.driver.home, 'Downloads', 'history-Ana Maria Drita -Berisha.pdf');
  await waitFor('the whole PDF in the download folder', async () =>
    (await readFile(saved).catch(() => undefined))?.subarray(-8).toString('latin1').includes('%%EOF'), 60000);
  expect(await app.session.execute('return location.href')).toBe('dorvel://localhost/index.html');
  await onlyElement(app.session, 'Export PDF, still shown', "//button[normalize-space(.) = 'Export PDF' and not(@disabled)]");
}, 120_000);

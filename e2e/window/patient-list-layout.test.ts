// The patient list of 25 patients with long phone numbers in the real window at its own size,
// with the system's fonts: no text drawn over another, no cell wider than its column.
import { afterAll, beforeAll, expect, it } from 'vitest';
import { findLayoutFaults, type LayoutFault } from '../browser/layout';
import { startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('patient-list-layout');
});

afterAll(async () => {
  await app?.driver.stop();
});

it('lists 25 long-phone patients at 800 × 600 with nothing overlapping', async () => {
  await app.session.executeAsync(`
    const { data } = window.__dorvel;
    for (let n = 1; n <= 25; n++)
      await data.addPatient({
        firstName: 'Emri' + n, lastName: 'Mbiemri' + n, personalNumber: String(1122334400 + n),
        dateOfBirth: '1990-05-17', gender: 'female', phone: '+3834955566' + (n % 10),
        city: n % 2 ? 'Prishtinë' : 'Mitrovicë e Jugut',
      });`);
  const patients = await waitFor('the home card', async () => (await app.session.findElements("//*[normalize-space(text()) = 'Pacientët']"))[0]);
  await app.session.click(patients);
  await waitFor('the rows', async () => (await app.session.findElements('//tbody/tr')).length === 20);
  expect(await app.session.execute('return [innerWidth, innerHeight]')).toEqual([800, 600]);
  const found = await app.session.execute<LayoutFault[]>(`return (${findLayoutFaults.toString()})()`);
  const faults = found.map((fault) => `${fault.kind} ${fault.what}`);
  const overflowing = await app.session.execute<string[]>(`return [...document.querySelectorAll('tbody td')]
    .filter((cell) => cell.firstElementChild && cell.firstElementChild.getBoundingClientRect().right > cell.getBoundingClientRect().right + 0.5)
    .map((cell) => cell.textContent)`);
  await app.screenshot('patient-list-800x600');
  expect({ faults, overflowing }).toEqual({ faults: [], overflowing: [] });
});

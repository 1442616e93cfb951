// The schedule in the real window, in Albanian: a visit booked into a free slot of next week shows
// its chip and is stored in patients.db; cancelled from its details, its chip goes.
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { addDays, addMinutesToTime, startOfWeek, toDateKey } from '../../frontend/schedule/calendarTime';
import { startWindow, type WindowRun } from './window';
import { onlyElement, waitFor } from './wait';

const run = promisify(execFile);
const scheduleCardPath = "//*[normalize-space(text()) = 'Orari']";
const nextWeekPath = "//button[@aria-label = 'Java tjetër']";
const dialogPath = "//*[@role = 'dialog']";

// Wednesday of next week at 10:00: never past, and brought into view before a click, as the grid
// opens scrolled to whatever the time of day is.
const day = toDateKey(addDays(startOfWeek(new Date()), 9));
const time = '10:00';
const slotPath = `//*[@data-slot = '${day} ${time}']`;
const chipPath = `${slotPath}//button`;

let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('schedule');
});

afterAll(async () => {
  await app?.driver.stop();
});

const one = (what: string, path: string) => onlyElement(app.session, what, path);

const storedVisits = async () => {
  const db = join(app.appConfigDir, 'patients.db');
  const { stdout } = await run('sqlite3', [db, 'SELECT patient_name, phone, scheduled_at, duration_minutes, status FROM visits']);
  return stdout.trim();
};

it('books a visit from a free slot of next week, shows its chip and stores it', async () => {
  await app.session.click(await one('the schedule card', scheduleCardPath));
  await app.session.click(await one('the next-week button', nextWeekPath));
  const slot = await one(`the slot ${day} ${time}`, slotPath);
  await app.session.scrollIntoView(slot);
  await app.session.click(slot);
  await one('the new-visit dialog', `${dialogPath}//*[normalize-space(text()) = 'Vizitë e re — ${day} ${time}']`);

  await app.session.sendKeys(await one('the name field', "//input[@placeholder = 'Emri i plotë']"), 'Drita Kelmendi');
  await app.session.sendKeys(await one('the phone field', "//input[@type = 'tel']"), '+383 44 555-666');
  await app.screenshot('schedule-new-visit');
  await app.session.click(await one('the booking button', `${dialogPath}//button[@type = 'submit']`));

  await waitFor('the dialog to close', async () => (await app.session.findElements(dialogPath)).length === 0);
  await one('the visit chip', chipPath);
  await app.screenshot('schedule-booked');
  // The chip cuts the name with an ellipsis; its text and tooltip hold it whole.
  const chip = await app.session.execute<{ text: string; tooltip: string }>(
    'const chip = document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;' +
      'return { text: chip.textContent, tooltip: chip.title };',
    [chipPath],
  );
  expect(chip).toEqual({ text: 'Drita Kelmendi', tooltip: `Drita Kelmendi · ${time} – ${addMinutesToTime(time, 15)}` });
  expect(await storedVisits()).toBe(`Drita Kelmendi|+38344555-666|${day}T${time}|15|scheduled`);
});

it('cancels the visit from its details, and the chip is gone', async () => {
  const chip = await one('the visit chip', chipPath);
  await app.session.scrollIntoView(chip);
  await app.session.click(chip);
  await app.session.click(await one('the cancel button', `${dialogPath}//button[normalize-space(.) = 'Anulo Vizitën']`));
  await waitFor('the chip to go', async () => (await app.session.findElements(chipPath)).length === 0);
  await waitFor('the dialog to close', async () => (await app.session.findElements(dialogPath)).length === 0);
  expect(await storedVisits()).toBe(`Drita Kelmendi|+38344555-666|${day}T${time}|15|cancelled`);
  await app.screenshot('schedule-cancelled');
});

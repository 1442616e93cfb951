// Where the focus lands in the real window, in Albanian and in English: after a button's action it
// stays on the button, a new screen takes it on a control of its own, a closing dialog hands it back,
// and it is never left on the page's body, where Enter does nothing. The buttons are clicked, as
// WebKit does not focus a clicked button; the keys are real X key presses. The first invalid field
// of a form shows below the top bar with its label; Enter in a prescription's instructions goes
// back to the drug field; and the arrows reach every visit chip of a full week.
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { enTranslation } from '../../frontend/i18n/en';
import { sqTranslation } from '../../frontend/i18n/sq';
import { backupFileName } from '../../frontend/data/backup-file';
import { HOME_CARDS } from '../../frontend/app/homeCards';
import { addDays, startOfWeek, toDateKey } from '../../frontend/schedule/calendarTime';
import { daySlots } from '../../frontend/schedule/weekGrid';
import { noKeyRepeat, press, typeText, windowId } from './desktop';
import { registerRecorder } from './recorder';
import { ELEMENT_KEY } from './webdriver';
import { startWindow, type WindowRun } from './window';
import { onlyElement, waitFor } from './wait';

let app: WindowRun;
let mainWindow: string;
let openedLog: string;

beforeAll(async () => {
  app = await startWindow('focus', async (driver) => {
    openedLog = await registerRecorder(driver, 'text/html');
  });
  mainWindow = await windowId();
  await noKeyRepeat();
  // Every key that reaches the page.
  await app.session.execute(`
    window.__keysTaken = [];
    document.addEventListener('keydown', (event) => window.__keysTaken.push(event.key), true);`);
});

afterAll(async () => {
  await app?.driver.stop();
});

type Texts = typeof sqTranslation;

interface Focus {
  onBody: boolean;
  tag: string;
  // Its label, placeholder or drawn text.
  name: string;
  inTopBar: boolean;
  inScreen: boolean;
  inDialog: boolean;
  slot: string;
}

const focus = () =>
  app.session.execute<Focus>(`
    const e = document.activeElement;
    const onBody = e === null || e === document.body;
    return {
      onBody,
      tag: onBody ? '' : e.tagName.toLowerCase(),
      name: onBody ? '' : (e.getAttribute('aria-label') || e.getAttribute('placeholder') || e.textContent || '').trim(),
      inTopBar: !onBody && e.closest('[data-top-bar]') !== null,
      inScreen: !onBody && e.closest('[data-screen-area]') !== null,
      inDialog: !onBody && e.closest('[role="dialog"], [role="alertdialog"]') !== null,
      slot: onBody ? '' : e.closest('[data-slot]')?.dataset.slot ?? '',
    };`);

const shown = (now: Focus) => (now.onBody ? 'the body' : `${now.tag} "${now.name.slice(0, 40)}"`);

// Waits for the focus to settle where `holds` accepts it; fails with where it was last.
async function focusOn(what: string, holds: (now: Focus) => boolean): Promise<Focus> {
  let last: Focus | undefined;
  try {
    return await waitFor(`the focus on ${what}`, async () => {
      last = await focus();
      return holds(last) && last;
    });
  } catch {
    throw new Error(`the focus is on ${last ? shown(last) : 'nothing read'}, not on ${what}`);
  }
}

const onControlOfScreen = (now: Focus) => !now.onBody && now.inScreen && !now.inDialog;
const onButton = (text: string) => (now: Focus) => now.tag === 'button' && now.name === text;

const one = (what: string, xpath: string) => onlyElement(app.session, what, xpath);
const button = (text: string) => one(`the button "${text}"`, `//button[normalize-space(.) = '${text}' and not(@disabled)]`);
const byPlaceholder = (text: string) => one(`the field "${text}"`, `//*[@placeholder = '${text}']`);
// A click in the middle of the window, clear of the top bar.
async function click(element: string): Promise<void> {
  await app.session.execute("arguments[0].scrollIntoView({ block: 'center' })", [{ [ELEMENT_KEY]: element }]);
  await app.session.click(element);
}
const topBar = () => app.session.findElements('//*[@data-top-bar]');
const keys = (...pressed: string[]) => press(pressed, mainWindow);

const downloaded = (name: string) =>
  waitFor(`${name} in the download folder`, async () => {
    const bytes = await readFile(join(app.driver.home, 'Downloads', name)).catch(() => undefined);
    return bytes !== undefined && bytes.length > 0;
  });

// Clicks the button `text` and waits for its action to end by `done`; the focus is then on it.
async function clickKeeps(text: string, done: () => Promise<unknown>): Promise<void> {
  await click(await button(text));
  await done();
  await focusOn(`"${text}" after its action`, onButton(text));
}

async function goHome(texts: Texts): Promise<void> {
  await click(await button(texts.nav.home));
  await waitFor('Home', async () => (await topBar()).length === 0);
  await focusOn('a card of Home', onControlOfScreen);
}

async function openFromHome(texts: Texts, title: string): Promise<void> {
  if ((await topBar()).length > 0) await goHome(texts);
  await click(await one(`the card "${title}"`, `//*[normalize-space(text()) = '${title}']`));
  await waitFor(`the screen of "${title}"`, async () => (await topBar()).length > 0);
  await focusOn(`a control of the screen "${title}"`, (now) => onControlOfScreen(now) && !now.inTopBar);
}

// How the first invalid field, its label and the top bar lie in the window.
const invalidFieldPlace = () =>
  app.session.execute<{ field: number; label: number; bottom: number; bar: number; height: number }>(`
    const field = document.activeElement;
    const label = field.closest('.fui-Field').querySelector('label');
    return {
      field: field.getBoundingClientRect().top,
      bottom: field.getBoundingClientRect().bottom,
      label: label.getBoundingClientRect().top,
      bar: document.querySelector('[data-top-bar]').getBoundingClientRect().bottom,
      height: window.innerHeight,
    };`);

let patientId = 0;

beforeAll(async () => {
  patientId = await app.session.executeAsync<number>(`
    const { data } = window.__dorvel;
    const id = await data.addPatient({ firstName: 'Đurđica', lastName: 'Ëngjëllushe', personalNumber: 'F0001',
      dateOfBirth: '1980-02-03', gender: 'female', phone: '044100200', city: 'Prishtinë' });
    await data.saveEncounter({ patientId: id, patientName: 'Đurđica Ëngjëllushe', phone: '044100200', subjective: 'Kollë' });
    return id;`);
});

const fileDate = () => new Date().toISOString().slice(0, 10);

it.each([
  ['sq', sqTranslation],
  ['en', enTranslation as Texts],
])('in %s, keeps the focus on a control after every action and every new screen', async (language, texts) => {
  if (language !== 'sq') {
    await openFromHome(sqTranslation, sqTranslation.home.settings.title);
    await click(await button('English'));
    await waitFor('the English texts', async () => (await app.session.findElements(`//button[normalize-space(.) = '${texts.nav.home}']`)).length > 0);
  }
  for (const card of HOME_CARDS) {
    const title = card.titleKey.split('.').reduce<unknown>((table, key) => (table as Record<string, unknown>)[key], texts) as string;
    await openFromHome(texts, title);
  }

  await openFromHome(texts, texts.home.settings.title);
  await waitFor('the stored settings', async () => (await app.session.findElements(`//button[normalize-space(.) = '${texts.settings.buttons.save}' and not(@disabled)]`)).length === 1);
  await clickKeeps(texts.settings.buttons.save, () => Promise.resolve());
  await clickKeeps(texts.settings.data.exportButton, () => downloaded(backupFileName()));

  // The patient's history and an upcoming visit cancelled from it.
  const tomorrow = toDateKey(addDays(new Date(), 1));
  await app.session.executeAsync(
    `await window.__dorvel.data.scheduleVisit({ patientId: arguments[0], patientName: 'Đurđica Ëngjëllushe', phone: '044100200',
      scheduledAt: arguments[1] + 'T10:00' });`,
    [patientId, tomorrow],
  );
  await openFromHome(texts, texts.home.patients.title);
  await click(await one('the patient', `//button[@aria-label = '${texts.patientList.view}']`));
  await focusOn('a control of the patient', onControlOfScreen);
  await clickKeeps('Export PDF', () => downloaded('history-Đurđica-Ëngjëllushe.pdf'));
  // Kept, the visit's question gives the focus back to the button that asked it; answered, to the
  // screen, as the button goes with the visit.
  await click(await button(texts.scheduleVisit.buttons.cancelVisit));
  await focusOn('the question', (now) => now.inDialog);
  await click(await one('keeping it', `//*[@role = 'dialog']//button[normalize-space(.) = '${texts.patientDetail.keepAppointment}']`));
  await focusOn(`"${texts.scheduleVisit.buttons.cancelVisit}" after the question`, (now) => !now.inDialog && onButton(texts.scheduleVisit.buttons.cancelVisit)(now));
  await click(await button(texts.scheduleVisit.buttons.cancelVisit));
  await focusOn('the question', (now) => now.inDialog);
  await click(await one('the confirmation', `//*[@role = 'dialog']//button[normalize-space(.) = '${texts.scheduleVisit.buttons.cancelVisit}']`));
  await waitFor('the question to close', async () => (await app.session.findElements("//*[@role = 'dialog']")).length === 0);
  await focusOn('a control of the patient after the question', onControlOfScreen);

  // A registration from the list: the form's first field is checked first.
  await openFromHome(texts, texts.home.patients.title);
  await click(await button(texts.patientList.addPatient));
  await focusOn('a control of the registration', (now) => onControlOfScreen(now) && !now.inTopBar);
  // The form starts scrolled to its end, where Enter on the empty form's button checks it.
  const register = await button(texts.patientRegistration.buttons.register);
  await app.session.execute('arguments[0].focus()', [{ [ELEMENT_KEY]: register }]);
  await keys('Return');
  await focusOn('the first name', (now) => now.name === texts.patientRegistration.fields.firstNamePlaceholder);
  const place = await invalidFieldPlace();
  expect(place.label).toBeGreaterThanOrEqual(place.bar);
  expect(place.field).toBeGreaterThan(place.label);
  expect(place.bottom).toBeLessThanOrEqual(place.height);

  // An encounter with a prescription typed line after line, saved, and its two documents.
  await openFromHome(texts, texts.home.newVisit.title);
  await app.session.sendKeys(await byPlaceholder(texts.encounter.fields.namePlaceholder), 'Arbër Hoxha');
  await app.session.sendKeys(await byPlaceholder(texts.encounter.fields.phonePlaceholder), '044999888');
  for (const [drug, instructions] of [['Amoxicillin', '3x1'], ['Ibuprofen', '2x1']]) {
    await click(await byPlaceholder(texts.encounter.prescriptions.drugPlaceholder));
    await typeText(drug);
    // The drug list closes, and Tab passes the dose by.
    await keys('Escape', 'Tab', 'Tab');
    await focusOn('the instructions', (now) => now.name === texts.encounter.prescriptions.instructionsPlaceholder);
    await typeText(instructions);
    await keys('Return');
    await focusOn('the drug field after the line', (now) => now.name === texts.encounter.prescriptions.drugPlaceholder);
  }
  expect(await app.session.findElements(`//*[normalize-space(text()) = 'Ibuprofen']`)).toHaveLength(1);
  await click(await button(texts.encounter.buttons.save));
  await waitFor('the summary', async () => (await app.session.findElements(`//*[normalize-space(text()) = '${texts.encounter.summary.title}']`)).length > 0);
  await focusOn('a control of the summary', onControlOfScreen);
  await clickKeeps(texts.encounter.summary.downloadPdf, () => downloaded(`visit-Arbër-Hoxha-${fileDate()}.pdf`));
  const printed = async () => (await readFile(openedLog, 'utf8').catch(() => '')).split('\n').filter(Boolean).length;
  const before = await printed();
  await clickKeeps(texts.encounter.summary.print, () => waitFor('the printed page handed to the desktop', async () => (await printed()) > before));
}, 300_000);

// Every day of next week holds, counted from the grid's first slot, a visit in the fourth slot,
// two touching chips in the fifth and sixth, a half-hour visit drawn in the ninth and tenth, and two
// visits that share the thirteenth. A cell with a chip has two stops, the chip and then its slot.
const chipRows = new Set([3, 4, 5, 8, 9, 12]);
type Stop = [time: string, stop: 'slot' | 'chip'];
const weekStops: Stop[] = daySlots
  .slice(0, 14)
  .flatMap(({ label }, row): Stop[] => (chipRows.has(row) ? [[label, 'chip'], [label, 'slot']] : [[label, 'slot']]));
const rowTime = (row: number) => daySlots[row].label;
const stopAt = (row: number, stop: Stop[1]) => weekStops.findIndex(([time, kind]) => time === rowTime(row) && kind === stop);
const visitsOfADay: [name: string, row: number, minutes: number][] = [
  ['Early', 3, 15], ['Touching', 4, 15], ['Next', 5, 15], ['Long', 8, 30], ['Shared', 12, 15], ['Also', 12, 15],
];
const nextWeek = Array.from({ length: 7 }, (_, day) => toDateKey(addDays(startOfWeek(new Date()), 7 + day)));

const stopName = (day: string, [time, stop]: Stop) => `${stop} ${day} ${time}`;
const focusedStop = (now: Focus) => `${now.tag === 'button' ? 'chip' : 'slot'} ${now.slot}`;

// One real key, and the focus on the stop it leads to.
async function step(key: string, day: string, stop: Stop): Promise<void> {
  const before = await app.session.execute<number>('return window.__keysTaken.length');
  await keys(key);
  const wanted = stopName(day, stop);
  await focusOn(`the ${wanted} after ${key}`, (now) => focusedStop(now) === wanted);
  expect(await app.session.execute<string[]>('return window.__keysTaken.slice(arguments[0])', [before])).toEqual([`Arrow${key}`]);
}

const dialogs = () => app.session.findElements("//*[@role = 'dialog']");

async function closeDialog(what: string, back: string): Promise<void> {
  await keys('Escape');
  await waitFor(`${what} to close`, async () => (await dialogs()).length === 0);
  await focusOn(back, (now) => focusedStop(now) === back);
}

it('reaches every chip of a full week by the arrows from the slots beside it, and opens it with Enter', async () => {
  // The English run before this one left the interface in English.
  const texts = enTranslation as Texts;
  await app.session.executeAsync(
    `const { data } = window.__dorvel;
    for (const day of arguments[0])
      for (const [name, row, durationMinutes] of arguments[1])
        await data.scheduleVisit({ patientName: name + ' ' + day.slice(8), phone: '1',
          scheduledAt: day + 'T' + arguments[2][row], durationMinutes });`,
    [nextWeek, visitsOfADay, daySlots.map(({ label }) => label)],
  );
  await openFromHome(texts, texts.home.schedule.title);
  await click(await one('the next-week button', `//button[@aria-label = '${texts.scheduleVisit.nextWeek}']`));
  await waitFor('the week of chips', async () => (await app.session.findElements(`//*[@data-slot = '${nextWeek[6]} ${rowTime(12)}']//button`)).length === 1);
  await keys('Tab');
  await focusOn(`the first slot of the week`, (now) => focusedStop(now) === stopName(nextWeek[0], weekStops[0]));
  for (const [column, day] of nextWeek.entries()) {
    if (column > 0) await step('Right', day, weekStops[0]);
    for (const stop of weekStops.slice(1)) await step('Down', day, stop);
    for (const stop of weekStops.slice(0, -1).reverse()) await step('Up', day, stop);
  }
  // Across the days along the row of the first chips, chip to chip and slot to slot.
  const early = stopAt(3, 'chip');
  for (const stop of weekStops.slice(1, early + 1)) await step('Down', nextWeek[6], stop);
  for (const day of nextWeek.slice(0, -1).reverse()) await step('Left', day, weekStops[early]);
  await step('Down', nextWeek[0], weekStops[early + 1]);
  for (const day of nextWeek.slice(1)) await step('Right', day, weekStops[early + 1]);
  for (const day of nextWeek.slice(0, -1).reverse()) await step('Left', day, weekStops[early + 1]);
  await step('Up', nextWeek[0], weekStops[early]);

  await keys('Return');
  const details = await one('the visit details', "//*[@role = 'dialog']");
  await waitFor('the visit in its details', async () => (await app.session.findElementsIn(details, `.//*[contains(., 'Early ${nextWeek[0].slice(8)}')]`)).length > 0);
  await closeDialog('the details', stopName(nextWeek[0], weekStops[early]));

  // The slot beside a chip books a second visit there, as a click beside the chip does.
  await step('Down', nextWeek[0], weekStops[early + 1]);
  await keys('Return');
  const booking = await one('the new-visit dialog', "//*[@role = 'dialog']");
  const title = texts.scheduleVisit.newVisitFor.replace('{{date}}', `${nextWeek[0]} ${rowTime(3)}`);
  await waitFor(`the title "${title}"`, async () => (await app.session.findElementsIn(booking, `.//*[normalize-space(text()) = '${title}']`)).length > 0);
  await closeDialog('the new-visit dialog', stopName(nextWeek[0], weekStops[early + 1]));
  // Up from the cell below: its slot, then its chip.
  await step('Down', nextWeek[0], weekStops[early + 2]);
  await step('Up', nextWeek[0], weekStops[early + 1]);
  await step('Up', nextWeek[0], weekStops[early]);

  for (const stop of weekStops.slice(early + 1, stopAt(12, 'chip') + 1)) await step('Down', nextWeek[0], stop);
  await keys('Return');
  const several = await one('the slot\'s visits', "//*[@role = 'dialog']");
  await waitFor('both visits of the slot', async () => (await app.session.findElementsIn(several, `.//button[contains(., '${nextWeek[0].slice(8)}')]`)).length === 2);
  await closeDialog('the slot\'s visits', stopName(nextWeek[0], [rowTime(12), 'chip']));
}, 300_000);

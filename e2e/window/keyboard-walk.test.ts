// A day's work in the real window at its own size with no click: every step is a real X key press,
// and WebDriver only reads where the focus is and answers the page's alerts. A patient is
// registered, booked into next week's grid, seen in an encounter started from that visit whose PDF
// is downloaded, found in past visits and exported as CSV, and a backup is taken.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { sqTranslation as sq } from '../../frontend/i18n/sq';
import { backupFileName } from '../../frontend/data/backup-file';
import { noKeyRepeat, press, typeText, windowId } from './desktop';
import { startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

const run = promisify(execFile);
let app: WindowRun;
let mainWindow: string;

beforeAll(async () => {
  app = await startWindow('keyboard-walk');
  mainWindow = await windowId();
  await noKeyRepeat();
  // Every key that reaches the page, in the order it came, with the type of the field it reached.
  await app.session.execute(`
    window.__keysTaken = [];
    document.addEventListener('keydown', (event) => window.__keysTaken.push({ key: event.key, field: event.target.type ?? '' }), true);`);
});

afterAll(async () => {
  await app?.driver.stop();
});

interface Focused {
  onBody: boolean;
  // In the screen on view, not in the top bar or a dialog.
  inScreen: boolean;
  tag: string;
  type: string;
  // The element's own name: its label, placeholder or drawn text.
  name: string;
  slot: string;
  inDialog: boolean;
}

const focused = () =>
  app.session.execute<Focused>(`
    const e = document.activeElement ?? document.body;
    return {
      onBody: e === document.body,
      inScreen: e.closest('[data-screen-area]') !== null && e.closest('[role="dialog"], [role="alertdialog"]') === null,
      tag: e.tagName.toLowerCase(),
      type: e.getAttribute('type') ?? '',
      name: (e.getAttribute('aria-label') || e.getAttribute('placeholder') || e.textContent || '').trim(),
      slot: e.closest('[data-slot]')?.dataset.slot ?? '',
      inDialog: e.closest('[role="dialog"], [role="alertdialog"]') !== null,
    };`);

const keys = (...pressed: string[]) => press(pressed, mainWindow);

// Presses `key` until the focus is on what `holds` accepts; fails with the stops it went through.
async function moveTo(what: string, holds: (now: Focused) => boolean, key = 'Tab', limit = 60): Promise<void> {
  const passed: string[] = [];
  for (let step = 0; step <= limit; step++) {
    const now = await focused();
    if (holds(now)) return;
    passed.push(`${now.tag}:${now.name.slice(0, 30)}`);
    await keys(key);
  }
  throw new Error(`${key} never reached ${what}; it went through ${passed.join(' | ')}`);
}
const named = (name: string) => (now: Focused) => now.name === name;

const where = (now: Focused) => (now.onBody ? 'the body' : `${now.tag} "${now.name.slice(0, 40)}"`);

// After a step, the focus settles where the next one can start: on `what`, or on any control of
// the screen on view, never on the body.
async function focusSettles(what = 'a control of the screen', holds: (now: Focused) => boolean = (now) => now.inScreen) {
  let last: Focused | undefined;
  await waitFor(`the focus on ${what}`, async () => {
    last = await focused();
    return !last.onBody && holds(last);
  }).catch(() => {
    throw new Error(`after the step the focus is on ${last ? where(last) : 'nothing read'}, not on ${what}`);
  });
}
const tabTo = (name: string) => moveTo(`"${name}"`, named(name));

// Types into the field `name`, reached by Tab.
async function fill(name: string, text: string): Promise<void> {
  await tabTo(name);
  await typeText(text);
}

const dateValue = () => app.session.execute<string>('return document.activeElement.value');

const keyName: Record<string, string> = { Left: 'ArrowLeft', Right: 'ArrowRight' };

// Presses each key once into the field of type `field`, and waits for the page to take it before
// the next; a key lost on its way, or taken before the field has the focus, fails the walk with its
// name, as a user would lose it.
async function pressEach(field: string, pressed: string[]): Promise<void> {
  for (const [at, key] of pressed.entries()) {
    const before = await app.session.execute<number>('return window.__keysTaken.length');
    await keys(key);
    const taken = await waitFor(`the key "${key}"`, async () => {
      const seen = await app.session.execute<{ key: string; field: string }[]>('return window.__keysTaken.slice(arguments[0])', [before]);
      return seen.length > 0 && seen;
    }).catch(() => []);
    const which = `the key "${key}", ${at + 1} of ${pressed.length} into the ${field} field,`;
    if (taken.length !== 1 || taken[0].key !== (keyName[key] ?? key))
      throw new Error(`${which} was lost: the page took ${JSON.stringify(taken)}`);
    if (taken[0].field !== field) throw new Error(`${which} reached a ${taken[0].field || 'page'} element instead`);
  }
}

// WebKit draws the date's parts in the order of the desktop's locale, here month, day, year, and
// moves between them with the arrows.
async function typeDate(month: string, day: string, year: string, value: string): Promise<void> {
  await pressEach('date', ['Left', 'Left', ...month, 'Right', ...day, 'Right', ...year]);
  await waitFor(`the date field to hold ${value}`, async () => (await dateValue()) === value).catch(async () => {
    throw new Error(`the date field holds "${await dateValue()}", not ${value}, with every key taken`);
  });
}

const onScreen = (text: string) =>
  waitFor(`"${text}" on the screen`, async () => (await app.session.findElements(`//*[normalize-space(text()) = '${text}']`)).length > 0);

const downloaded = (name: string) =>
  waitFor(`${name} in the download folder`, async () => {
    const bytes = await readFile(join(app.driver.home, 'Downloads', name)).catch(() => undefined);
    return bytes && bytes.length > 0 && bytes;
  });

const stored = async (query: string) =>
  (await run('sqlite3', [join(app.appConfigDir, 'patients.db'), query])).stdout.trim();

// Tab goes round to the top bar from every screen.
async function home(): Promise<void> {
  await moveTo(`"${sq.nav.home}"`, named(sq.nav.home), 'Tab', 200);
  await keys('Return');
  await onScreen(sq.home.schedule.title);
  await focusSettles('a card of Home');
}

async function openCard(title: string, screen: string): Promise<void> {
  await moveTo(`the card "${title}"`, (now) => now.name.startsWith(title));
  await keys('Return');
  await onScreen(screen);
  await focusSettles(`a control of "${screen}"`);
}

it('registers a patient', async () => {
  await onScreen(sq.home.patients.title);
  await openCard(sq.home.patients.title, sq.patientList.title);
  await tabTo(sq.patientList.addFirstPatient);
  await keys('Return');
  await focusSettles('a control of the registration');
  await fill(sq.patientRegistration.fields.firstNamePlaceholder, 'Drita');
  await fill(sq.patientRegistration.fields.lastNamePlaceholder, 'Krasniqi');
  await fill(sq.patientRegistration.fields.personalNumberPlaceholder, '1122334455');
  await moveTo('the date of birth', (now) => now.type === 'date');
  await typeDate('05', '17', '1990', '1990-05-17');
  await moveTo('the gender', (now) => now.type === 'radio');
  await keys('space');
  await fill(sq.patientRegistration.fields.phonePlaceholder, '044555666');
  await fill(sq.patientRegistration.fields.cityPlaceholder, 'Gjakova');
  await tabTo(sq.patientRegistration.buttons.register);
  await keys('Return');
  expect(await waitFor('the success alert', () => app.session.alertText())).toBe(sq.patientRegistration.messages.success);
  await app.session.acceptAlert();
  await onScreen('Drita Krasniqi');
  await focusSettles('a control of the patient list');
  expect(await stored('SELECT first_name, last_name, date_of_birth, city FROM patients')).toBe('Drita|Krasniqi|1990-05-17|Gjakova');
}, 120_000);

let slot = '';

it('books the patient into a free slot of next week\'s grid', async () => {
  await home();
  await openCard(sq.home.schedule.title, sq.scheduleVisit.upcoming);
  await tabTo(sq.scheduleVisit.nextWeek);
  await keys('Return');
  await focusSettles(`"${sq.scheduleVisit.nextWeek}"`, named(sq.scheduleVisit.nextWeek));
  await moveTo('a slot of the grid', (now) => now.slot !== '' && now.tag === 'div');
  slot = (await focused()).slot;
  await keys('Return');
  await fill(sq.scheduleVisit.fields.linkPatientPlaceholder, 'Drita');
  const offered = "//*[@role = 'option' and contains(., 'Drita Krasniqi')]";
  await waitFor('the look-up to offer her', async () => (await app.session.findElements(offered)).length > 0);
  await keys('Down', 'Return');
  await tabTo(sq.scheduleVisit.buttons.schedule);
  await keys('Return');
  await waitFor('the focus back on the slot', async () => {
    const now = await focused();
    return !now.inDialog && now.slot === slot;
  });
  // Shift+Tab leaves the grid for the control before it, and Tab comes back to the same slot.
  await keys('shift+Tab');
  await waitFor('the focus before the grid', async () => (await focused()).name === sq.scheduleVisit.nextWeek);
  await keys('Tab');
  await waitFor('the focus back on the slot', async () => (await focused()).slot === slot);
  expect(await stored('SELECT v.scheduled_at, v.patient_name, v.status FROM visits v JOIN patients p ON p.id = v.patient_id')).toBe(
    `${slot.replace(' ', 'T')}|Drita Krasniqi|scheduled`,
  );
}, 120_000);

const pdfName = () => `visit-Drita-Krasniqi-${new Date().toISOString().slice(0, 10)}.pdf`;

it('writes and saves an encounter from that visit and downloads its PDF', async () => {
  // Tab passes the grid's chips by, on to the list of upcoming visits.
  await moveTo('the visit in the upcoming list', (now) => now.slot === '' && now.name.startsWith('Drita Krasniqi'));
  await keys('Return');
  await tabTo(sq.scheduleVisit.buttons.newEncounter);
  await keys('Return');
  await onScreen(sq.encounter.soapNotes);
  await focusSettles('a control of the encounter');
  await fill(sq.encounter.vitals.temperaturePlaceholder, '37.2');
  await fill(sq.encounter.soap.subjective, 'Kolle prej dy ditesh');
  await tabTo(sq.encounter.buttons.save);
  await keys('Return');
  await onScreen(sq.encounter.summary.title);
  await focusSettles('a control of the summary');
  const saved = 'SELECT v.status, e.patient_name, e.temperature, e.subjective FROM encounters e JOIN visits v ON v.id = e.visit_id';
  expect(await stored(saved)).toBe('completed|Drita Krasniqi|37.2|Kolle prej dy ditesh');
  await tabTo(sq.encounter.summary.downloadPdf);
  await keys('Return');
  const pdf = await downloaded(pdfName());
  expect(pdf.subarray(0, 5).toString('latin1')).toBe('%PDF-');
  await focusSettles(`"${sq.encounter.summary.downloadPdf}"`, named(sq.encounter.summary.downloadPdf));
}, 120_000);

it('finds the encounter in past visits and exports the CSV', async () => {
  await home();
  await openCard(sq.home.pastVisits.title, sq.pastVisits.subtitle);
  await fill(sq.pastVisits.searchPlaceholder, 'Krasniqi');
  await onScreen('Drita Krasniqi');
  await tabTo('Export CSV');
  await keys('Return');
  await tabTo('Download');
  await keys('Return');
  const csv = (await downloaded('visits-all.csv')).toString('utf8');
  expect(csv).toContain('"Drita Krasniqi","044555666","Kolle prej dy ditesh"');
  await focusSettles('a control of past visits');
}, 120_000);

it('takes a backup', async () => {
  await home();
  await openCard(sq.home.settings.title, sq.settings.sections.data);
  await tabTo(sq.settings.data.exportButton);
  await keys('Return');
  const backup = JSON.parse((await downloaded(backupFileName())).toString('utf8')) as { data: Record<string, unknown[]> };
  expect([backup.data.patients.length, backup.data.visits.length, backup.data.encounters.length]).toEqual([1, 1, 1]);
  await focusSettles(`"${sq.settings.data.exportButton}"`, named(sq.settings.data.exportButton));
}, 120_000);

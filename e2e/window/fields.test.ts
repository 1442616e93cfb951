// Fields and dialogs as WebKit draws them in the real window at 800 × 600, in Albanian: the screens'
// titles on one line, an empty date field that does not look filled in, the drug list inside the
// window, a decimal comma in the vital signs and the form checks' own words, the crop dialog's mask
// over all of the picture but the dashed square, a slot's list with nothing drawn over it, a long
// linked name ending in an ellipsis, and a top bar that nothing scrolled under it shows through.
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { sqTranslation } from '../../frontend/i18n/sq';
import { addDays, startOfWeek, toDateKey } from '../../frontend/schedule/calendarTime';
import { animationsEnded, findLayoutFaults, type LayoutFault } from '../browser/layout';
import { ELEMENT_KEY, type Rect } from './webdriver';
import { startWindow, type WindowRun } from './window';
import { onlyElement, waitFor } from './wait';

const run = promisify(execFile);
const texts = sqTranslation;
let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('fields');
});

afterAll(async () => {
  await app?.driver.stop();
});

const one = (what: string, xpath: string) => onlyElement(app.session, what, xpath);
const byText = (text: string) => one(`"${text}"`, `//*[normalize-space(text()) = '${text}']`);
const button = (text: string) => one(`the button "${text}"`, `//button[normalize-space(.) = '${text}' and not(@disabled)]`);
const byPlaceholder = (text: string) => one(`the field "${text}"`, `//*[@placeholder = '${text}']`);
const asArgument = (element: string) => ({ [ELEMENT_KEY]: element });

// A card of Home, reached from wherever the last test left the window.
async function fromHome(card: string): Promise<void> {
  const [back] = await app.session.findElements(`//button[normalize-space(.) = '${texts.nav.home}']`);
  if (back) await app.session.click(back);
  await app.session.click(await byText(card));
}

// What the browser suite's layout walk finds wrong on the window as it is now.
const layoutFaults = async () =>
  (await app.session.execute<LayoutFault[]>(`return (${findLayoutFaults.toString()})();`)).map(({ kind, what }) => `${kind} ${what}`);

// Lines of an element's own text, as laid out.
const linesOf = (element: string) =>
  app.session.execute<number>(
    `const range = document.createRange(); range.selectNodeContents(arguments[0]);
     return new Set([...range.getClientRects()].filter((rect) => rect.width > 0).map((rect) => Math.round(rect.top))).size;`,
    [asArgument(element)],
  );

// The darkest and the lightest grey (0 black, 1 white) of a part of the window as drawn now.
async function greys(name: string, { x, y, width, height }: Rect): Promise<{ darkest: number; lightest: number }> {
  const shot = await app.screenshot(name);
  const geometry = `${Math.round(width)}x${Math.round(height)}+${Math.round(x)}+${Math.round(y)}`;
  const { stdout } = await run('convert', [shot, '-crop', geometry, '+repage', '-colorspace', 'Gray', '-format', '%[fx:minima] %[fx:maxima]', 'info:']);
  const [darkest, lightest] = stdout.trim().split(' ').map(Number);
  return { darkest, lightest };
}

// Until the animations that end have ended: a dialog growing in is not yet where it comes to rest.
const settled = () => app.session.executeAsync(`await (${animationsEnded.toString()})();`);

const inset = ({ x, y, width, height }: Rect, by: number): Rect => ({ x: x + by, y: y + by, width: width - 2 * by, height: height - 2 * by });

it('registers with the title on one line and an empty date of birth as muted as a placeholder', async () => {
  await fromHome(texts.home.patients.title);
  await app.session.click(await button(texts.patientList.addPatient));
  expect(await linesOf(await byText(texts.patientRegistration.title))).toBe(1);
  expect(await layoutFaults()).toEqual([]);

  const date = await one('the date of birth', "//input[@type = 'date']");
  const placeholder = await byPlaceholder(texts.patientRegistration.fields.personalNumberPlaceholder);
  // WebKit shows today's date in an empty date field.
  const empty = await greys('fields-date-empty', inset(await app.session.elementRect(date), 2));
  const muted = await greys('fields-placeholder', inset(await app.session.elementRect(placeholder), 2));
  expect(Math.abs(empty.darkest - muted.darkest)).toBeLessThan(0.08);

  await app.session.execute(
    `const [field] = arguments;
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, '1980-03-05');
     field.dispatchEvent(new Event('input', { bubbles: true }));`,
    [asArgument(date)],
  );
  const filled = await greys('fields-date-filled', inset(await app.session.elementRect(date), 2));
  expect(filled.darkest).toBeLessThan(muted.darkest - 0.2);
});

it('opens the drug list inside the window after Tab from Plan at its foot', async () => {
  await fromHome(texts.home.newVisit.title);
  const plan = await byPlaceholder(texts.encounter.soap.planPlaceholder);
  await app.session.execute(`arguments[0].scrollIntoView({ block: 'end' }); arguments[0].focus();`, [asArgument(plan)]);
  await app.session.sendKeys(plan, '\uE004');
  const drug = await byPlaceholder(texts.encounter.prescriptions.drugPlaceholder);
  await app.session.sendKeys(drug, 'para');
  const list = await one('the drug list', "//*[@role = 'listbox']");
  await app.screenshot('fields-drug-list');
  expect(await layoutFaults()).toEqual([]);
  const [field, shown, height] = await Promise.all([
    app.session.elementRect(drug),
    app.session.elementRect(list),
    app.session.execute<number>('return innerHeight'),
  ]);
  expect(shown.y + shown.height).toBeLessThanOrEqual(height);
  expect(shown.y).toBeGreaterThanOrEqual(field.y + field.height);
  await app.session.clear(drug);
});

it('takes "36,6" as 36.6 and words its checks in Albanian', async () => {
  await fromHome(texts.home.newVisit.title);
  const temperature = await byPlaceholder(texts.encounter.vitals.temperaturePlaceholder);
  await app.session.sendKeys(temperature, '36,6');
  expect(await app.session.execute('return arguments[0].value', [asArgument(temperature)])).toBe('36.6');

  await app.session.click(await button(texts.encounter.buttons.save));
  const name = await byPlaceholder(texts.encounter.fields.namePlaceholder);
  expect(await app.session.execute('return arguments[0].validationMessage', [asArgument(name)])).toBe(texts.validation.fillField);
  expect(await app.session.execute('return arguments[0].validity.valid', [asArgument(temperature)])).toBe(true);

  await app.session.sendKeys(name, 'Drita Kelmendi');
  await app.session.sendKeys(await byPlaceholder(texts.encounter.fields.phonePlaceholder), '044555666');
  await app.session.click(await button(texts.encounter.buttons.save));
  expect(await linesOf(await byText(texts.encounter.summary.title))).toBe(1);
  await app.screenshot('fields-summary');
  expect(await layoutFaults()).toEqual([]);
  const { stdout } = await run('sqlite3', [join(app.appConfigDir, 'patients.db'), 'SELECT patient_name, temperature FROM encounters']);
  expect(stdout.trim()).toBe('Drita Kelmendi|36.6');
});

it('darkens all of the picture but the dashed square in the crop dialog', async () => {
  await fromHome(texts.home.settings.title);
  const file = join(app.driver.tempDir, 'white.png');
  await run('convert', ['-size', '400x800', 'xc:white', file]);
  await app.session.sendKeys(await one('the logo chooser', "(//input[@type = 'file' and @accept = 'image/*'])[1]"), file);
  const picture = await one('the picture', "//img[@alt = 'crop source']");
  const selection = await one('the dashed square', "//*[contains(@class, 'ReactCrop__crop-selection')]");
  await settled();
  const [shown, square] = [await app.session.elementRect(picture), await app.session.elementRect(selection)];
  // Strips 2 px wide: 3 px inside the picture's far edges, beyond the square, and 3 px inside the
  // square's own far edges, clear of its handles at the corners and the middles.
  const below = { x: shown.x + 3, y: shown.y + shown.height - 5, width: shown.width - 6, height: 2 };
  const right = { x: shown.x + shown.width - 5, y: square.y + square.height + 15, width: 2, height: shown.y + shown.height - square.y - square.height - 20 };
  const keptBottom = { x: square.x + 15, y: square.y + square.height - 5, width: square.width / 2 - 25, height: 2 };
  const keptRight = { x: square.x + square.width - 5, y: square.y + 15, width: 2, height: square.height / 2 - 25 };
  const dark = [await greys('fields-crop-below', below), await greys('fields-crop-right', right)];
  const kept = [await greys('fields-crop-kept-bottom', keptBottom), await greys('fields-crop-kept-right', keptRight)];
  expect(dark.map(({ lightest }) => lightest < 0.7)).toEqual([true, true]);
  expect(kept.map(({ darkest }) => darkest > 0.95)).toEqual([true, true]);
  await app.session.click(await button('Cancel'));
  await waitFor('the crop dialog to close', async () => (await app.session.findElements("//*[@role = 'dialog']")).length === 0);
});

it("lists a slot's six visits without a scroll bar drawn over them", async () => {
  const day = toDateKey(addDays(startOfWeek(new Date()), 9));
  await app.session.executeAsync(
    `for (let i = 1; i <= 6; i++)
       await window.__dorvel.data.scheduleVisit({ patientName: 'Vizita ' + i, phone: '1', scheduledAt: arguments[0] + 'T10:00' });`,
    [day],
  );
  await fromHome(texts.home.schedule.title);
  await app.session.click(await one('the next-week button', `//button[@aria-label = '${texts.scheduleVisit.nextWeek}']`));
  const grid = await app.session.elementRect(await one('the week', "//*[@data-testid = 'week-grid']"));
  // The week opens scrolled to the time of day: 10:00 is brought into view whatever the hour.
  const chip = await one('the chip', `//*[@data-slot = '${day} 10:00']//button`);
  await app.session.scrollIntoView(chip);
  await app.session.click(chip);
  const list = await one('the list', "//*[@role = 'dialog']//*[contains(@class, 'fui-DialogContent')]");
  await waitFor('six visits', async () => (await app.session.findElementsIn(list, './button')).length === 6);
  expect(await app.session.execute('return arguments[0].scrollHeight <= arguments[0].clientHeight', [asArgument(list)])).toBe(true);
  // The week's right edge runs through the dialog, where WebKit draws the week's scroll indicator;
  // measured once the dialog has faded in.
  await settled();
  const box = await app.session.elementRect(list);
  const strip = await greys('fields-slot-visits', { x: grid.x + grid.width - 10, y: box.y, width: 9, height: box.height });
  expect(strip.darkest).toBeGreaterThan(0.85);
  await app.session.click(await button(texts.scheduleVisit.buttons.close));
  await waitFor('the dialog to close', async () => (await app.session.findElements("//*[@role = 'dialog']")).length === 0);
});

it('ends a long linked name in the visit dialog with an ellipsis', async () => {
  const name = { firstName: 'Đurđica', lastName: 'Ëngjëllushe-Çeliku Krasniqi-Berisha e Mitrovicës' };
  await app.session.executeAsync(
    `await window.__dorvel.data.addPatient({ ...arguments[0], personalNumber: 'L0001', dateOfBirth: '1980-03-05',
      gender: 'female', phone: '044111222', city: 'Prishtinë' });`,
    [name],
  );
  const day = toDateKey(addDays(startOfWeek(new Date()), 8));
  await fromHome(texts.home.schedule.title);
  await app.session.click(await one('the next-week button', `//button[@aria-label = '${texts.scheduleVisit.nextWeek}']`));
  const [slot] = await app.session.findElements(`//*[starts-with(@data-slot, '${day} ') and not(.//button)]`);
  await app.session.execute('arguments[0].scrollIntoView({ block: "center" })', [asArgument(slot)]);
  await app.session.click(slot);
  await app.session.sendKeys(await byPlaceholder(texts.scheduleVisit.fields.linkPatientPlaceholder), 'Đurđica');
  await app.session.click(await one('the match', "//*[@role = 'option']"));
  const field = await one('the name field', `//input[@placeholder = '${texts.scheduleVisit.fields.namePlaceholder}' and @disabled]`);
  await settled();
  await app.screenshot('fields-linked-name');
  const shown = await app.session.execute<{ value: string; overflow: string; cut: boolean }>(
    `const field = arguments[0];
     return { value: field.value, overflow: getComputedStyle(field).textOverflow, cut: field.scrollWidth > field.clientWidth };`,
    [asArgument(field)],
  );
  expect(shown).toEqual({ value: `${name.firstName} ${name.lastName}`, overflow: 'ellipsis', cut: true });
  await app.session.click(await button(texts.scheduleVisit.buttons.cancel));
  await waitFor('the dialog to close', async () => (await app.session.findElements("//*[@role = 'dialog']")).length === 0);
});

it('keeps the labels of a form scrolled under the top bar from showing through it', async () => {
  await fromHome(texts.home.patients.title);
  await app.session.click(await button(texts.patientList.addPatient));
  await byText(texts.patientRegistration.fields.phone);
  const homeButton = await button(texts.nav.home);
  const bar = await app.session.elementRect(await one('the top bar', `//button[normalize-space(.) = '${texts.nav.home}']/..`));
  // A label clear of the Home button, its line scrolled to the middle of the bar: the bar is what
  // lies there, and its strip over the label is of one colour.
  const label = await app.session.execute<{ x: number; width: number; top: number; barOnTop: boolean }>(
    `const [homeButton, middle] = arguments;
     const homeRight = homeButton.getBoundingClientRect().right;
     const label = [...document.querySelectorAll('label')].find((one) => one.getBoundingClientRect().left > homeRight + 8);
     document.scrollingElement.scrollTop += label.getBoundingClientRect().top - middle + 8;
     const { x, width, top } = label.getBoundingClientRect();
     return { x, width, top, barOnTop: homeButton.parentElement.contains(document.elementFromPoint(x + 4, middle)) };`,
    [asArgument(homeButton), bar.y + bar.height / 2],
  );
  expect(label.top).toBeGreaterThanOrEqual(bar.y);
  expect(label.top + 16).toBeLessThan(bar.y + bar.height);
  expect(label.barOnTop).toBe(true);
  const strip = await greys('fields-top-bar', { x: label.x, y: bar.y + 4, width: label.width, height: bar.height - 10 });
  expect(strip.darkest).toBeGreaterThan(0.9);
});

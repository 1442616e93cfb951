// The screens at the window's own 800 × 600, in UTC with the page's clock at Wednesday 11 March
// 2026, 09:20: tables that scroll instead of squeezing, dialog actions at their ends on one line,
// the crop dialog, the keyboard in the week grid, names for assistive technology, busy buttons.
import type { Locator, Page, Route } from 'playwright-core';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { enTranslation } from '../../frontend/i18n/en';
import { sqTranslation } from '../../frontend/i18n/sq';
import { openApp, useAppInBrowser } from './browser';
import { settled } from './layout';
import { halvesPicture, pixelsOf } from './pictures';
import { addPatients, patient, showCityRequired, withData } from './patientScreens';

const NOW = '2026-03-11T09:20:00Z';
const app = useAppInBrowser([], { timezoneId: 'UTC', viewport: { width: 800, height: 600 } });
const page = () => app.browser.page;
const tables = { sq: sqTranslation, en: enTranslation };
type Language = keyof typeof tables;

const dialog = () => page().getByRole('dialog');
const button = (name: string, within: Page | Locator = page()) => within.getByRole('button', { name, exact: true });
const box = async (locator: Locator) => (await locator.boundingBox())!;

beforeAll(async () => {
  await page().clock.setFixedTime(new Date(NOW));
});

beforeEach(async () => {
  await withData(page(), (data) => data.clearAllData(), null);
});

async function start(language: Language): Promise<(typeof tables)[Language]> {
  await withData(page(), (data, code) => data.setSetting('language', code), language);
  await openApp(page(), app.host.url);
  return tables[language];
}

async function open(texts: (typeof tables)[Language], title: string): Promise<void> {
  await page().getByText(title, { exact: true }).click();
  await page().getByText(texts.nav.home, { exact: true }).waitFor();
}

// Whether each of the element's text nodes lies on one line.
function onOneLine(locator: Locator): Promise<boolean> {
  return locator.evaluate((element) => {
    const texts = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    for (let node = texts.nextNode(); node; node = texts.nextNode()) {
      const range = document.createRange();
      range.selectNodeContents(node);
      const lines = [...range.getClientRects()].filter((rect) => rect.width > 0);
      if (lines.some((a) => lines.some((b) => b.top >= a.bottom - 1))) return false;
    }
    return true;
  });
}

describe('the patient list', () => {
  it.each([
    ['sq', 800],
    ['en', 800],
    ['sq', 768],
  ] as const)('in %s at %i px keeps each cell within its column and scrolls sideways instead', async (language, width) => {
    await page().setViewportSize({ width, height: 600 });
    await addPatients(page(), Array.from({ length: 25 }, (_, i) => patient(i + 1, { phone: `+3834955566${i % 10}`, city: 'Mitrovicë e Jugut' })));
    const texts = await start(language);
    await open(texts, texts.home.patients.title);
    await page().locator('tbody tr').first().waitFor();
    const cells = await page().evaluate(() =>
      [...document.querySelectorAll('tbody td')].map((cell) => {
        const content = cell.firstElementChild?.getBoundingClientRect();
        const edge = cell.getBoundingClientRect();
        return { text: cell.textContent, inside: !content || (content.left >= edge.left - 0.5 && content.right <= edge.right + 0.5) };
      }),
    );
    expect(cells.filter((cell) => !cell.inside)).toEqual([]);
    for (const phone of await page().getByText(/^\+38349/).all()) expect(await onOneLine(phone)).toBe(true);
    const card = page().locator('table').locator('..');
    const { scrollWidth, clientWidth } = await card.evaluate((element) => ({ scrollWidth: element.scrollWidth, clientWidth: element.clientWidth }));
    const tableWidth = await page().locator('table').evaluate((table) => table.getBoundingClientRect().width);
    // Wider than the card only when the columns need it; then the card scrolls.
    expect(scrollWidth).toBeGreaterThanOrEqual(Math.floor(tableWidth));
    expect(await card.evaluate((element) => getComputedStyle(element).overflowX)).toBe('auto');
    expect(clientWidth).toBeLessThanOrEqual(width);
    await page().setViewportSize({ width: 800, height: 600 });
  });
});

async function schedule(visits: { patientName: string; phone: string; scheduledAt: string }[]): Promise<void> {
  await withData(page(), async (data, list) => {
    for (const visit of list) await data.scheduleVisit(visit);
  }, visits);
}

async function openSchedule(texts: (typeof tables)[Language]): Promise<void> {
  await open(texts, texts.home.schedule.title);
  await page().locator('[data-slot="2026-03-12 10:00"]').waitFor();
}

// Where each of the dialog's action buttons sits against the edges of the dialog's content.
async function actionsAtEnds(names: string[]) {
  // A dialog opened from another is measured once the other has finished closing.
  await expect.poll(() => dialog().count()).toBe(1);
  await settled(page());
  const content = await box(dialog().locator('.fui-DialogBody'));
  const buttons = await Promise.all(names.map((name) => box(button(name, dialog()))));
  return {
    insideContent: buttons.every((b) => b.x >= content.x - 0.5 && b.x + b.width <= content.x + content.width + 0.5),
    firstAtLeft: Math.abs(buttons[0].x - content.x) < 1,
    lastAtRight: Math.abs(buttons.at(-1)!.x + buttons.at(-1)!.width - (content.x + content.width)) < 1,
    heights: buttons.map((b) => b.height),
  };
}

describe('the visit dialogs', () => {
  it.each(['sq', 'en'] as const)('in %s put cancel at the left and the other actions at the right, each on one line', async (language) => {
    await schedule([
      { patientName: 'Besa Krasniqi', phone: '+38349555661', scheduledAt: '2026-03-12T10:00' },
      { patientName: 'Arta Gashi', phone: '+38349555662', scheduledAt: '2026-03-12T10:00' },
      { patientName: 'Dren Hoxha', phone: '+38349555663', scheduledAt: '2026-03-10T09:00' },
    ]);
    const texts = await start(language);
    const { buttons } = texts.scheduleVisit;
    await openSchedule(texts);

    await page().locator('[data-slot="2026-03-12 10:00"]').getByRole('button').click();
    await dialog().getByText('Arta Gashi').waitFor();
    const slotActions = await actionsAtEnds([buttons.schedule, buttons.close]);
    expect(slotActions).toMatchObject({ insideContent: true, firstAtLeft: true, lastAtRight: true });
    await page().screenshot({ path: `build/slot-visits-${language}.png` });

    await dialog().getByText('Besa Krasniqi').click();
    await dialog().getByText('+38349555661').waitFor();
    const three = await actionsAtEnds([buttons.cancelVisit, buttons.schedule, buttons.close]);
    expect(three).toMatchObject({ insideContent: true, firstAtLeft: true, lastAtRight: true });
    for (const name of [buttons.cancelVisit, buttons.schedule, buttons.close]) expect(await onOneLine(button(name, dialog()))).toBe(true);
    expect(new Set(three.heights).size).toBe(1);
    await page().screenshot({ path: `build/visit-details-${language}.png` });
    await page().keyboard.press('Escape');
    await dialog().waitFor({ state: 'detached' });

    await page().getByText('Dren Hoxha').click();
    await dialog().getByText('+38349555663').waitFor();
    expect(await button(buttons.schedule, dialog()).count()).toBe(0);
    expect(await actionsAtEnds([buttons.cancelVisit, buttons.close])).toMatchObject({ insideContent: true, firstAtLeft: true, lastAtRight: true });
  });
});

describe('the cancel appointment dialog', () => {
  it.each(['sq', 'en'] as const)('in %s keeps both labels on one line at one height', async (language) => {
    const [id] = await addPatients(page(), [patient(1)]);
    await withData(page(), (data, patientId) => data.scheduleVisit({ patientName: 'Emri1 Mbiemri1', phone: '1', scheduledAt: '2026-03-12T10:00', patientId }), id);
    const texts = await start(language);
    await open(texts, texts.home.patients.title);
    await page().getByText('Emri1 Mbiemri1', { exact: true }).click();
    await button(texts.scheduleVisit.buttons.cancelVisit).click();
    await dialog().getByText(texts.patientDetail.cancelVisitTitle).waitFor();
    const names = [texts.patientDetail.keepAppointment, texts.scheduleVisit.buttons.cancelVisit];
    await settled(page());
    for (const name of names) expect(await onOneLine(button(name, dialog()))).toBe(true);
    expect(new Set((await Promise.all(names.map((name) => box(button(name, dialog()))))).map((b) => b.height)).size).toBe(1);
  });
});

describe('the registration form', () => {
  it('keeps the phone input beside a city that shows its message at the same height and line', async () => {
    const texts = await start('sq');
    const fields = texts.patientRegistration.fields;
    await open(texts, texts.home.patients.title);
    await button(texts.patientList.addPatient).click();
    await showCityRequired(page(), fields, texts.patientRegistration.buttons.register);
    await expect.poll(() => page().getByText(texts.patientRegistration.required).count()).toBeGreaterThanOrEqual(2);
    const phone = await box(page().getByPlaceholder(fields.phonePlaceholder, { exact: true }).locator('..'));
    const city = await box(page().getByPlaceholder(fields.cityPlaceholder, { exact: true }).locator('..'));
    expect({ top: phone.y, height: phone.height }).toEqual({ top: city.y, height: city.height });
  });
});

describe('the crop dialog', () => {
  const red = [255, 0, 0, 255];
  const blue = [0, 0, 255, 255];
  it.each([
    ['a tall picture', 400, 800, [[100, 95], [100, 105]]],
    ['a camera photo', 4032, 3024, [[95, 100], [105, 100]]],
  ] as const)('fits %s in the area, draws a square box on it and stores exactly what the box showed', async (_case, width, height, [before, after]) => {
    const texts = await start('sq');
    await open(texts, texts.home.settings.title);
    await page().locator('input[type=file][accept="image/*"]').first().setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: await halvesPicture(page(), width, height) });
    const source = dialog().getByRole('img', { name: 'crop source' });
    await source.waitFor();
    await expect.poll(() => button('Apply', dialog()).isEnabled()).toBe(true);
    await settled(page());
    const picture = await box(source);
    const area = await box(dialog().locator('.ReactCrop').locator('..'));
    const selection = await box(dialog().locator('.ReactCrop__crop-selection'));
    expect(picture.height).toBeLessThanOrEqual(600 * 0.55 + 0.5);
    expect(picture.width).toBeLessThanOrEqual(area.width + 0.5);
    expect(picture.width / picture.height).toBeCloseTo(width / height, 2);
    expect(selection.width).toBeCloseTo(selection.height, 0);
    expect(selection.x).toBeGreaterThanOrEqual(picture.x - 0.5);
    expect(selection.y).toBeGreaterThanOrEqual(picture.y - 0.5);
    expect(selection.x + selection.width).toBeLessThanOrEqual(picture.x + picture.width + 0.5);
    expect(selection.y + selection.height).toBeLessThanOrEqual(picture.y + picture.height + 0.5);
    await page().screenshot({ path: `build/crop-dialog-${width}x${height}.png` });

    await button('Apply', dialog()).click();
    await dialog().waitFor({ state: 'detached' });
    await expect.poll(() => withData(page(), (data) => data.getSetting('clinic_logo'), null)).toMatch(/^data:image\/png/);
    const url = (await withData(page(), (data) => data.getSetting('clinic_logo'), null))!;
    expect(await pixelsOf(page(), url, [before as [number, number], after as [number, number]])).toEqual({ width: 200, height: 200, colours: [red, blue] });
  });
});

describe('past visits', () => {
  it('cuts a name too long for the row before the print button, which stays clickable', async () => {
    await withData(page(), (data, name) => data.saveEncounter({ patientName: name, phone: '+38349555663', plan: 'Pushim' }), 'A'.repeat(130));
    const texts = await start('sq');
    await open(texts, texts.home.pastVisits.title);
    const name = page().getByText('A'.repeat(130));
    await name.waitFor();
    const print = page().getByRole('button', { name: texts.encounter.summary.print });
    const nameEnd = await name.evaluate((element) => element.getBoundingClientRect().right);
    expect(nameEnd).toBeLessThanOrEqual((await box(print)).x);
    await print.click({ trial: true, timeout: 2000 });
  });
});

describe('the week grid from the keyboard', () => {
  it('is one Tab stop whose arrow keys move between slots, and Enter opens the focused slot', async () => {
    const texts = await start('en');
    await openSchedule(texts);
    const focused = () => page().evaluate(() => ({
      slot: document.activeElement?.getAttribute('data-slot') ?? null,
      inGrid: Boolean(document.activeElement?.closest('[data-testid="week-grid"]')),
    }));
    await button(texts.scheduleVisit.nextWeek).focus();
    await page().keyboard.press('Tab');
    expect((await focused()).inGrid).toBe(true);
    await page().keyboard.press('Tab');
    expect((await focused()).inGrid).toBe(false);

    await page().locator('[data-slot="2026-03-12 11:00"]').focus();
    await page().keyboard.press('ArrowRight');
    expect((await focused()).slot).toBe('2026-03-13 11:00');
    await page().keyboard.press('ArrowDown');
    expect((await focused()).slot).toBe('2026-03-13 11:15');
    await page().keyboard.press('ArrowLeft');
    expect((await focused()).slot).toBe('2026-03-12 11:15');
    await page().keyboard.press('Enter');
    await dialog().getByText('New visit — 2026-03-12 11:15').waitFor();
  });
});

describe('names for assistive technology', () => {
  it.each(['sq', 'en'] as const)('in %s say the action in the screen language', async (language) => {
    await addPatients(page(), Array.from({ length: 21 }, (_, i) => patient(i + 1)));
    const texts = await start(language);
    await open(texts, texts.home.patients.title);
    await page().locator('tbody tr').first().waitFor();
    expect(await button(texts.patientList.previousPage).isDisabled()).toBe(true);
    await button(texts.patientList.nextPage).click();
    await page().getByText(texts.patientList.page.replace('{{page}}', '2').replace('{{total}}', '2')).waitFor();
    expect(await button(texts.patientList.nextPage).isDisabled()).toBe(true);

    await button(texts.nav.home).click();
    await openSchedule(texts);
    for (const name of [texts.scheduleVisit.previousWeek, texts.scheduleVisit.nextWeek]) expect(await button(name).count()).toBe(1);
    await page().locator('[data-slot="2026-03-12 11:00"]').click();
    expect(await dialog().getByRole('combobox', { name: texts.scheduleVisit.fields.duration }).count()).toBe(1);
    await dialog().getByPlaceholder(texts.encounter.fields.linkPatientPlaceholder).fill('Emri1 ');
    await dialog().getByRole('option').first().click();
    await button(texts.scheduleVisit.unlinkPatient, dialog()).click();
    await dialog().getByPlaceholder(texts.encounter.fields.linkPatientPlaceholder).waitFor();
  });

  it('names the remove button of a prescription after the drug, in Albanian', async () => {
    const texts = await start('sq');
    await open(texts, texts.home.newVisit.title);
    await page().getByRole('combobox', { name: texts.encounter.prescriptions.drug }).fill('Paracetamol');
    await button(texts.encounter.prescriptions.addButton).click();
    await button('Hiq Paracetamol').waitFor();
  });
});

// Holds every command the page sends until `release` is called: each document starts by reading
// the clinic's details, so it cannot be done before then.
async function holdCommands(): Promise<() => Promise<void>> {
  const held: Route[] = [];
  let released = false;
  await page().route('**/__ipc/**', (route) => (released ? route.continue() : void held.push(route)));
  return async () => {
    released = true;
    for (const route of held) await route.continue();
    await page().unroute('**/__ipc/**');
  };
}

async function busyWhileMade(pressed: Locator): Promise<void> {
  const release = await holdCommands();
  await pressed.click();
  await expect.poll(() => pressed.isDisabled()).toBe(true);
  expect(await pressed.getByRole('progressbar').count()).toBe(1);
  await release();
  await expect.poll(() => pressed.isEnabled(), { timeout: 20_000 }).toBe(true);
  expect(await pressed.getByRole('progressbar').count()).toBe(0);
}

describe('busy buttons', () => {
  it('"Download PDF" and "Print" on the summary show they are busy until the document is made', async () => {
    const texts = await start('en');
    await open(texts, texts.home.newVisit.title);
    await page().getByPlaceholder(texts.encounter.fields.namePlaceholder).fill('Besa Krasniqi');
    await page().getByPlaceholder(texts.encounter.fields.phonePlaceholder).fill('+38349555661');
    await button(texts.encounter.buttons.save).click();
    await page().getByText(texts.encounter.summary.title, { exact: true }).first().waitFor();
    await busyWhileMade(button(texts.encounter.summary.downloadPdf));
    await busyWhileMade(button(texts.encounter.summary.print));
  });

  it('the history export shows it is busy until its file is made', async () => {
    await addPatients(page(), [patient(1)]);
    const texts = await start('en');
    await open(texts, texts.home.patients.title);
    await page().getByText('Emri1 Mbiemri1', { exact: true }).click();
    await page().getByText(texts.patientDetail.personalInfo).waitFor();
    await busyWhileMade(page().getByRole('button', { name: /^Export/ }));
  });
});

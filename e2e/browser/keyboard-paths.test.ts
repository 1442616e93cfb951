// The ways a keyboard user takes: Home's cards open with Enter and Space; the questions before
// removing data are answered "keep" by Enter, Enter; and after the actions that redraw or remove
// the control that was used, the focus is where the next step is, never on the page's body. The
// clock stands at Wednesday 11 March 2026, 09:20 in Berlin.
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import type { Locator } from 'playwright-core';
import { beforeAll, describe, expect, it } from 'vitest';
import type * as DataService from '../../frontend/data';
import { enTranslation } from '../../frontend/i18n/en';
import { sqTranslation } from '../../frontend/i18n/sq';
import { useAppInBrowser } from './browser';
import { addPatients, patient, resetData, restart } from './patientScreens';

declare const window: Window & {
  __dorvel: { data: typeof DataService; invoke<T>(command: string, args: object): Promise<T> };
};

const NOW = '2026-03-11T09:20:00+01:00';
const app = useAppInBrowser([], { timezoneId: 'Europe/Berlin', locale: 'en-GB', viewport: { width: 800, height: 600 } });
const page = () => app.browser.page;
const languages = [
  ['Albanian', 'sq', sqTranslation],
  ['English', 'en', enTranslation],
] as const;

beforeAll(async () => {
  await page().clock.setFixedTime(new Date(NOW));
});

const hasFocus = (element: Locator) => element.evaluate((found) => found === document.activeElement);
const focusedText = () => page().evaluate(() => document.activeElement?.textContent?.trim() ?? '');
const button = (name: string) => page().getByRole('button', { name, exact: true });
const stored = (query: string) =>
  page().evaluate((sql) => window.__dorvel.invoke<unknown[]>('plugin:sql|select', { db: 'sqlite:patients.db', query: sql, values: [] }), query);

async function start(language: 'sq' | 'en'): Promise<void> {
  await restart(page(), { language, timezone: 'Europe/Berlin' });
}

async function tabTo(text: string): Promise<void> {
  for (let step = 0; step < 30; step++) {
    await page().keyboard.press('Tab');
    if ((await focusedText()).includes(text)) return;
  }
  throw new Error(`Tab never reached "${text}"`);
}

describe.each(languages)('in %s', (_name, language, texts) => {
  it.each([
    ['Enter', texts.home.schedule.title, texts.scheduleVisit.title],
    ['Space', texts.home.patients.title, texts.patientList.title],
  ])('%s opens a Home card reached by Tab', async (key, card, screen) => {
    await start(language);
    await tabTo(card);
    await page().keyboard.press(key === 'Space' ? ' ' : key);
    await page().getByText(screen, { exact: true }).first().waitFor();
  });

  it('keeps every record when the clearing and the import are answered by Enter, Enter', async () => {
    await resetData(page());
    await addPatients(page(), [patient(1), patient(2)]);
    await start(language);
    await page().getByText(texts.home.settings.title, { exact: true }).click();
    await expect.poll(() => button(texts.settings.buttons.save).isEnabled(), { timeout: 30000 }).toBe(true);

    const clear = button(texts.settings.data.clearButton);
    await clear.focus();
    await page().keyboard.press('Enter');
    await page().getByText(texts.settings.data.clearDialogTitle).waitFor();
    await page().keyboard.press('Enter');
    await page().getByText(texts.settings.data.clearDialogTitle).waitFor({ state: 'detached' });
    await expect.poll(() => hasFocus(clear)).toBe(true);

    const file = join(app.host.tempDir, 'enter-enter.json');
    await writeFile(file, JSON.stringify({ version: '1.0', app: 'velmorast-v2', data: { patients: [{ ...patient(3), id: 7003 }], visits: [], encounters: [] } }));
    // The file goes to the chooser's input itself: the question is what is pressed here, and a
    // chooser opened by a key press came late or not at all beside another test file's browser.
    await page().locator('input[type="file"][accept=".json,application/json"]').setInputFiles(file);
    await page().getByText(texts.settings.data.importDialogTitle).waitFor();
    await page().keyboard.press('Enter');
    await page().getByText(texts.settings.data.importDialogTitle).waitFor({ state: 'detached' });
    expect(await stored('SELECT id FROM patients')).toHaveLength(2);
  });

  it('keeps the visit when the cancel question is answered by Enter, Enter', async () => {
    await resetData(page());
    const [id] = await addPatients(page(), [patient(1)]);
    await page().evaluate(
      (patientId) => window.__dorvel.data.scheduleVisit({ patientName: 'Emri1 Mbiemri1', phone: '1', patientId, scheduledAt: '2026-03-12T09:00' }),
      id,
    );
    await start(language);
    await page().getByText(texts.home.patients.title, { exact: true }).click();
    await page().getByText('Emri1 Mbiemri1', { exact: true }).click();
    const cancel = button(texts.scheduleVisit.buttons.cancelVisit);
    await cancel.focus();
    await page().keyboard.press('Enter');
    await page().getByText(texts.patientDetail.cancelVisitTitle).waitFor();
    await page().keyboard.press('Enter');
    await page().getByText(texts.patientDetail.cancelVisitTitle).waitFor({ state: 'detached' });
    expect(await stored('SELECT status FROM visits')).toEqual([{ status: 'scheduled' }]);
    expect(await hasFocus(cancel)).toBe(true);
  });
});

describe('where the focus goes', () => {
  const texts = enTranslation;
  const slot = (key: string) => page().locator(`[data-slot="${key}"]`);
  const dialog = () => page().getByRole('dialog');

  beforeAll(async () => {
    await resetData(page());
    const ids = await addPatients(page(), Array.from({ length: 25 }, (_, i) => patient(i + 1)));
    await page().evaluate(async (first) => {
      const { data } = window.__dorvel;
      for (const time of ['2026-03-12T09:00', '2026-03-13T09:00'])
        await data.scheduleVisit({ patientName: 'Emri1 Mbiemri1', phone: '1', patientId: first, scheduledAt: time });
      for (const name of ['First', 'Second']) await data.scheduleVisit({ patientName: name, phone: '2', scheduledAt: '2026-03-13T11:00' });
    }, ids[0]);
  });

  // The 25 patients share one fixed clock, so the list's order among them is not theirs to
  // rely on: the search brings the first one onto the first page.
  async function openPatient(): Promise<void> {
    await start('en');
    await page().getByText(texts.home.patients.title, { exact: true }).click();
    await page().getByPlaceholder(texts.patientList.searchPlaceholder).fill('Mbiemri1');
    await page().getByText('Emri1 Mbiemri1', { exact: true }).click();
    await button(texts.patientDetail.edit).waitFor();
  }

  async function openSchedule(): Promise<void> {
    await start('en');
    await page().getByText(texts.home.schedule.title, { exact: true }).click();
    await slot('2026-03-12 09:00').getByRole('button').waitFor();
  }

  it('stays on the pager when a page is turned, on the other step once the pressed one is disabled', async () => {
    await start('en');
    await page().getByText(texts.home.patients.title, { exact: true }).click();
    const next = button(texts.patientList.nextPage);
    await next.focus();
    await page().keyboard.press('Enter');
    await page().getByText('Emri25 Mbiemri25', { exact: true }).or(page().getByText(/Page 2/)).first().waitFor();
    await expect.poll(() => hasFocus(button(texts.patientList.previousPage))).toBe(true);
    await page().keyboard.press('Enter');
    await expect.poll(() => hasFocus(next)).toBe(true);
  });

  it('goes to the first name when the patient is edited', async () => {
    await openPatient();
    await button(texts.patientDetail.edit).focus();
    await page().keyboard.press('Enter');
    await expect.poll(() => hasFocus(page().getByRole('textbox', { name: texts.patientRegistration.fields.firstName }))).toBe(true);
  });

  it('goes back to the cancel button when the question closes, and to the next visit once one is cancelled', async () => {
    await openPatient();
    const [first, second] = [0, 1].map((n) => button(texts.scheduleVisit.buttons.cancelVisit).nth(n));
    await first.focus();
    await page().keyboard.press('Enter');
    await dialog().waitFor();
    await page().keyboard.press('Escape');
    await dialog().waitFor({ state: 'detached' });
    await expect.poll(() => hasFocus(first)).toBe(true);

    await page().keyboard.press('Enter');
    await dialog().getByRole('button', { name: texts.scheduleVisit.buttons.cancelVisit }).focus();
    await page().keyboard.press('Enter');
    await dialog().waitFor({ state: 'detached' });
    await expect.poll(() => button(texts.scheduleVisit.buttons.cancelVisit).count()).toBe(1);
    await expect.poll(() => hasFocus(first)).toBe(true);
    expect(await second.count()).toBe(0);
  });

  it('goes back to the slot once a visit is booked in it', async () => {
    await openSchedule();
    const free = slot('2026-03-12 10:00');
    await free.focus();
    await page().keyboard.press('Enter');
    await dialog().getByPlaceholder(texts.scheduleVisit.fields.namePlaceholder).fill('Booked');
    await dialog().getByPlaceholder(texts.scheduleVisit.fields.phonePlaceholder).fill('044');
    await dialog().getByRole('button', { name: texts.scheduleVisit.buttons.schedule }).focus();
    await page().keyboard.press('Enter');
    await dialog().waitFor({ state: 'detached' });
    await free.getByRole('button', { name: 'Booked' }).waitFor();
    await expect.poll(() => hasFocus(free)).toBe(true);
  });

  it('goes on to the duration when a patient is taken from the look-up', async () => {
    await openSchedule();
    await slot('2026-03-12 10:00').focus();
    await page().keyboard.press('Enter');
    await dialog().getByPlaceholder(texts.scheduleVisit.fields.linkPatientPlaceholder).fill('Emri2 ');
    await page().getByRole('option', { name: /Emri2 Mbiemri2/ }).waitFor();
    await page().keyboard.press('ArrowDown');
    await page().keyboard.press('Enter');
    await expect.poll(() => hasFocus(dialog().getByRole('combobox', { name: texts.scheduleVisit.fields.duration }))).toBe(true);
  });

  it('goes back to the chip when the shared slot\'s list closes with Escape', async () => {
    await openSchedule();
    const chip = slot('2026-03-13 11:00').getByRole('button');
    await chip.focus();
    await page().keyboard.press('Enter');
    await dialog().waitFor();
    await page().keyboard.press('Escape');
    await dialog().waitFor({ state: 'detached' });
    await expect.poll(() => hasFocus(chip)).toBe(true);
  });

  it('goes into this week\'s grid on "Today", on today\'s first slot to come', async () => {
    await openSchedule();
    await button(texts.scheduleVisit.nextWeek).focus();
    await page().keyboard.press('Enter');
    await button('Today').focus();
    await page().keyboard.press('Enter');
    await expect.poll(() => hasFocus(slot('2026-03-11 09:30'))).toBe(true);
  });

  it('goes on to the vital signs when the phone links a patient', async () => {
    await start('en');
    await page().getByText(texts.home.newVisit.title, { exact: true }).click();
    const phone = page().getByPlaceholder(texts.encounter.fields.phonePlaceholder);
    await phone.focus();
    await page().keyboard.type(patient(3).phone);
    await expect.poll(() => hasFocus(page().getByPlaceholder(texts.encounter.vitals.bpPlaceholder))).toBe(true);
  });
});

// Leaving the page with work not saved: the page asks first, with the question in the interface
// language that the window's shell shows when it is closed; with nothing unsaved it leaves at once.
// Each form is seen twice: the question the page answers to its "beforeunload", and a reload in
// Chromium, which asks and stays when the question is dismissed.
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import type { Dialog } from 'playwright-core';
import { beforeAll, describe, expect, it } from 'vitest';
import { enTranslation } from '../../frontend/i18n/en';
import { sqTranslation } from '../../frontend/i18n/sq';
import { useAppInBrowser } from './browser';
import { addPatients, patient, resetData, restart } from './patientScreens';

const app = useAppInBrowser([], { timezoneId: 'Europe/Berlin' });
const page = () => app.browser.page;

// Wednesday morning: the week's grid has free slots to come.
beforeAll(async () => {
  await page().clock.setFixedTime(new Date('2026-03-11T09:20:00+01:00'));
});

// The page's answer to a "beforeunload": whether it holds the page, and the question it gives.
const answerToLeaving = () =>
  page().evaluate(() => {
    const event = new Event('beforeunload', { cancelable: true });
    Object.defineProperty(event, 'returnValue', { value: '', writable: true });
    window.dispatchEvent(event);
    return { holds: event.defaultPrevented, question: (event as unknown as { returnValue: string }).returnValue };
  });

// Reloads the page, dismissing the question if one comes; answers whether it came.
async function reloadAsks(): Promise<boolean> {
  let settle: (asked: boolean) => void = () => {};
  const outcome = new Promise<boolean>((done) => (settle = done));
  const dismiss = (dialog: Dialog) => {
    if (dialog.type() !== 'beforeunload') return;
    void dialog.dismiss();
    settle(true);
  };
  const loaded = () => settle(false);
  page().on('dialog', dismiss);
  page().on('load', loaded);
  try {
    await page().evaluate(() => location.reload()).catch(() => undefined);
    const asked = await outcome;
    if (!asked) await page().waitForFunction(() => (window as unknown as { __dorvel?: unknown }).__dorvel !== undefined);
    return asked;
  } finally {
    page().off('dialog', dismiss);
    page().off('load', loaded);
  }
}

describe.each([
  ['Albanian', 'sq', sqTranslation],
  ['English', 'en', enTranslation],
] as const)('in %s', (_name, language, texts) => {
  const byPlaceholder = (placeholder: string) => page().getByPlaceholder(placeholder, { exact: true });
  const open = async (card: string) => {
    await restart(page(), { language, timezone: 'Europe/Berlin' });
    await page().getByText(card, { exact: true }).click();
  };

  it.each([
    [
      'the encounter form',
      async () => {
        await open(texts.home.newVisit.title);
        return byPlaceholder(texts.encounter.fields.namePlaceholder);
      },
    ],
    [
      'the registration form',
      async () => {
        await open(texts.home.patients.title);
        await page().getByRole('button', { name: texts.patientList.addPatient, exact: true }).click();
        return byPlaceholder(texts.patientRegistration.fields.firstNamePlaceholder);
      },
    ],
    [
      'the patient editor',
      async () => {
        await resetData(page());
        await addPatients(page(), [patient(1)]);
        await open(texts.home.patients.title);
        await page().getByText('Emri1 Mbiemri1', { exact: true }).click();
        await page().getByRole('button', { name: texts.patientDetail.edit }).click();
        return page().getByRole('textbox', { name: texts.patientRegistration.fields.firstName, exact: true });
      },
    ],
    [
      'a new visit',
      async () => {
        await open(texts.home.schedule.title);
        const free = page().locator('[data-slot][role="button"]:not(:has(button))').last();
        await free.click();
        return page().getByRole('dialog').getByPlaceholder(texts.scheduleVisit.fields.namePlaceholder);
      },
    ],
    [
      'the clinic details',
      async () => {
        await open(texts.home.settings.title);
        await expect.poll(() => page().getByRole('button', { name: texts.settings.buttons.save }).isEnabled()).toBe(true);
        return page().getByRole('textbox', { name: texts.settings.fields.clinicName });
      },
    ],
  ])('asks before leaving %s with text typed, and stays', async (_form, field) => {
    const typedInto = await field();
    expect(await answerToLeaving()).toEqual({ holds: false, question: '' });
    await typedInto.pressSequentially('Drita');
    expect(await answerToLeaving()).toEqual({ holds: true, question: texts.closing.unsavedWork });
    expect(await reloadAsks()).toBe(true);
    expect(await typedInto.inputValue()).toContain('Drita');
  });

  it('leaves Home at once, and the clinic details once they are saved', async () => {
    await restart(page(), { language, timezone: 'Europe/Berlin' });
    expect(await answerToLeaving()).toEqual({ holds: false, question: '' });
    await page().getByText(texts.home.settings.title, { exact: true }).click();
    const save = page().getByRole('button', { name: texts.settings.buttons.save });
    await expect.poll(() => save.isEnabled()).toBe(true);
    await page().getByRole('textbox', { name: texts.settings.fields.clinicName }).fill('Klinika Drita');
    await save.click();
    await expect.poll(answerToLeaving).toEqual({ holds: false, question: '' });
    expect(await reloadAsks()).toBe(false);
  });

  it('asks before leaving a running import', async () => {
    await restart(page(), { language, timezone: 'Europe/Berlin' });
    await page().getByText(texts.home.settings.title, { exact: true }).click();
    const patients = Array.from({ length: 3000 }, (_, i) => ({
      id: 20000 + i, first_name: `Emri${i}`, last_name: 'Madh', personal_number: `L${i}`, date_of_birth: '1990-01-01',
      gender: 'other', phone: `06900${i}`, city: 'Shkodër', created_at: '2025-01-01 08:00:00', updated_at: '2025-01-01 08:00:00',
    }));
    const file = join(app.host.tempDir, `leaving-${language}.json`);
    await writeFile(file, JSON.stringify({ version: '1.0', app: 'velmorast-v2', data: { patients, visits: [], encounters: [] } }));
    await page().locator('input[type=file][accept=".json,application/json"]').setInputFiles(file);
    await page().getByRole('button', { name: texts.settings.data.importDialogConfirm, exact: true }).click();
    const progress = page().getByRole('alertdialog', { name: texts.settings.data.importProgressTitle });
    await progress.waitFor();
    expect(await answerToLeaving()).toEqual({ holds: true, question: texts.closing.importRunning });
    await progress.getByRole('button', { name: texts.settings.data.importProgressCancel }).click();
    await progress.waitFor({ state: 'detached' });
    await expect.poll(answerToLeaving).toEqual({ holds: false, question: '' });
  }, 120_000);
});

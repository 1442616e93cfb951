// Every dialog of the application, opened from the keyboard (the update dialog opens by itself).
// For each: the focus starts inside it, on the safe answer where it asks before data is removed or
// replaced; Tab and Shift+Tab keep the focus inside; Escape closes it, except the import's progress,
// an update while it downloads and a required update before it has failed; the focus then returns
// to what opened it. The page is in English, with the clock at Wednesday 11 March 2026, 09:20.
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type * as DataService from '../../frontend/data';
import { enTranslation as en } from '../../frontend/i18n/en';
import { launchBrowser, openApp, useAppInBrowser, type TestBrowser } from './browser';
import { startHost, type TestHost } from './host';
import { drawnPicture } from './pictures';
import { startUpdateEndpoint, type UpdateEndpoint } from './updateEndpoint';

declare const window: Window & { __dorvel: { data: typeof DataService } };

const NOW = '2026-03-11T09:20:00+01:00';
const browserOptions = { timezoneId: 'Europe/Berlin', locale: 'en-GB', viewport: { width: 1280, height: 800 } };

// The window's WebKit sends no focusin when a date field takes the focus, by Tab or by a script;
// the page here gets none from the browser either, so that what holds in the window holds here.
async function likeTheWindowsWebView(browser: TestBrowser): Promise<void> {
  await browser.context.addInitScript(() => {
    window.addEventListener(
      'focusin',
      (event) => {
        if (event.isTrusted && (event.target as Element).matches?.('input[type="date"]')) event.stopImmediatePropagation();
      },
      true,
    );
  });
}

const focusIsIn = (area: Locator) => area.evaluate((element) => element.contains(document.activeElement));
const hasFocus = (element: Locator) => element.evaluate((found) => found === document.activeElement);
const focusedText = (page: Page) => page.evaluate(() => document.activeElement?.textContent?.trim());
const twoFrames = (page: Page) =>
  page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

// Goes round the dialog's stops twice each way; the focus never leaves it.
async function keepsTheFocus(page: Page, dialog: Locator): Promise<void> {
  await expect.poll(() => focusIsIn(dialog), { message: 'the focus starts inside' }).toBe(true);
  const stops = await dialog.evaluate(
    (element) => element.querySelectorAll('button, input, select, textarea, a[href], [tabindex]:not([tabindex="-1"])').length,
  );
  // A date field holds three stops.
  for (const key of ['Tab', 'Shift+Tab'])
    for (let step = 0; step < 3 * stops + 2; step++) {
      await page.keyboard.press(key);
      expect(await focusIsIn(dialog), `after ${step + 1} × ${key}`).toBe(true);
    }
}

async function holdsAgainstEscape(page: Page, dialog: Locator): Promise<void> {
  await page.keyboard.press('Escape');
  await twoFrames(page);
  expect(await dialog.isVisible()).toBe(true);
  expect(await focusIsIn(dialog)).toBe(true);
}

async function closesOnEscapeBackTo(page: Page, dialog: Locator, opener: Locator): Promise<void> {
  await page.keyboard.press('Escape');
  await dialog.waitFor({ state: 'detached' });
  await expect.poll(() => hasFocus(opener), { message: 'the focus is back on the opener' }).toBe(true);
}

// Focuses `opener` and presses Enter on it, once it is enabled: a screen may draw it before its
// data has loaded, and a disabled button takes no focus.
async function openWith(opener: Locator): Promise<void> {
  await expect.poll(() => opener.isEnabled(), { timeout: 30000 }).toBe(true);
  await opener.focus();
  await opener.press('Enter');
}

describe('the screens\' dialogs', () => {
  const app = useAppInBrowser([], browserOptions);
  const page = () => app.browser.page;
  const dialog = () => page().getByRole('dialog').or(page().getByRole('alertdialog'));
  const button = (name: string) => page().getByRole('button', { name, exact: true });
  const card = (title: string) => page().getByText(title, { exact: true });

  beforeAll(async () => {
    await likeTheWindowsWebView(app.browser);
    await page().clock.setFixedTime(new Date(NOW));
    await openApp(page(), app.host.url);
    await page().evaluate(async () => {
      const { data } = window.__dorvel;
      await data.setSetting('language', 'en');
      const ana = await data.addPatient({
        firstName: 'Ana', lastName: 'Berisha', personalNumber: '1234567890', dateOfBirth: '1990-05-01',
        gender: 'female', phone: '044111222', city: 'Prishtina',
      });
      await data.scheduleVisit({ patientName: 'Ana Berisha', phone: '044111222', patientId: ana, scheduledAt: '2026-03-12T09:00' });
      for (const name of ['First', 'Second'])
        await data.scheduleVisit({ patientName: name, phone: '1', scheduledAt: '2026-03-13T11:00' });
      await data.saveEncounter({ patientName: 'Ana Berisha', phone: '044111222', patientId: ana, subjective: 'Cough' });
    });
  });

  // From Home, by its card.
  async function open(screen: string, ready: Locator): Promise<void> {
    await openApp(page(), app.host.url);
    await card(screen).click();
    await ready.waitFor();
  }

  describe('on Settings', () => {
    const openSettings = async () => {
      await open(en.home.settings.title, button(en.settings.buttons.save));
      await expect.poll(() => button(en.settings.buttons.save).isEnabled(), { timeout: 30000 }).toBe(true);
    };

    it('asks before clearing on Cancel', async () => {
      await openSettings();
      const opener = button(en.settings.data.clearButton);
      await openWith(opener);
      const question = dialog();
      await question.getByText(en.settings.data.clearDialogTitle).waitFor();
      expect(await focusedText(page())).toBe(en.settings.data.cancel);
      await keepsTheFocus(page(), question);
      await closesOnEscapeBackTo(page(), question, opener);
    });

    // 3,000 patients: the import runs long enough to be looked at.
    const backup = {
      version: '1.0', app: 'velmorast-v2',
      data: {
        patients: Array.from({ length: 3000 }, (_, i) => ({
          id: 5000 + i, first_name: `Emri${i}`, last_name: 'Madh', personal_number: `M${i}`, date_of_birth: '1990-01-01',
          gender: 'other', phone: `06900${i}`, city: 'Shkodër', created_at: '2025-01-01 08:00:00', updated_at: '2025-01-01 08:00:00',
        })),
        visits: [], encounters: [],
      },
    };

    it('asks before importing on Cancel, and holds the progress against Escape until it is cancelled', async () => {
      await openSettings();
      const file = join(app.host.tempDir, 'keyboard-backup.json');
      await writeFile(file, JSON.stringify(backup));
      const opener = button(en.settings.data.importButton);
      const chooseTheBackup = async () => {
        const [chooser] = await Promise.all([page().waitForEvent('filechooser'), openWith(opener)]);
        await chooser.setFiles(file);
      };
      await chooseTheBackup();
      const question = page().getByRole('dialog', { name: en.settings.data.importDialogTitle });
      await question.waitFor();
      expect(await focusedText(page())).toBe(en.settings.data.cancel);
      await keepsTheFocus(page(), question);
      await closesOnEscapeBackTo(page(), question, opener);

      await chooseTheBackup();
      await question.waitFor();
      await question.getByRole('button', { name: en.settings.data.importDialogConfirm, exact: true }).focus();
      await page().keyboard.press('Enter');
      const progress = page().getByRole('alertdialog', { name: en.settings.data.importProgressTitle });
      await progress.waitFor();
      await keepsTheFocus(page(), progress);
      await holdsAgainstEscape(page(), progress);
      await progress.getByRole('button', { name: en.settings.data.importProgressCancel }).focus();
      await page().keyboard.press('Enter');
      await progress.waitFor({ state: 'detached' });
      await expect.poll(() => hasFocus(opener), { message: 'the focus is back on the import' }).toBe(true);
    }, 120_000);

    it('crops a chosen logo in a dialog that keeps the focus', async () => {
      await openSettings();
      const file = join(app.host.tempDir, 'keyboard-logo.png');
      await writeFile(file, await drawnPicture(page(), 300, 100, [{ x: 0, y: 0, width: 300, height: 100, fill: '#0a6' }]));
      const opener = button('Upload').first();
      const [chooser] = await Promise.all([page().waitForEvent('filechooser'), openWith(opener)]);
      await chooser.setFiles(file);
      const cropping = dialog();
      await cropping.waitFor();
      await keepsTheFocus(page(), cropping);
      await closesOnEscapeBackTo(page(), cropping, opener);
    });
  });

  it('exports the CSV from a dialog that keeps the focus', async () => {
    await open(en.home.pastVisits.title, button('Export CSV'));
    const opener = button('Export CSV');
    await openWith(opener);
    const exporting = dialog();
    await exporting.getByText('From date').waitFor();
    await keepsTheFocus(page(), exporting);
    await closesOnEscapeBackTo(page(), exporting, opener);
  });

  describe('on the schedule', () => {
    const slot = (key: string) => page().locator(`[data-slot="${key}"]`);

    it.each([
      ['books a visit in a free slot', () => slot('2026-03-12 10:00')],
      ["shows a slot's visit", () => slot('2026-03-12 09:00').getByRole('button')],
      ["lists a shared slot's visits", () => slot('2026-03-13 11:00').getByRole('button')],
    ])('%s in a dialog that keeps the focus', async (_, opener) => {
      await open(en.home.schedule.title, slot('2026-03-12 09:00').getByRole('button'));
      await openWith(opener());
      await dialog().waitFor();
      await keepsTheFocus(page(), dialog());
      await closesOnEscapeBackTo(page(), dialog(), opener());
    });
  });

  it('asks before cancelling a visit on Keep Appointment', async () => {
    await open(en.home.patients.title, page().getByText('Ana Berisha', { exact: true }));
    await page().getByText('Ana Berisha', { exact: true }).click();
    const opener = button(en.scheduleVisit.buttons.cancelVisit);
    await openWith(opener);
    const question = dialog();
    await question.getByText(en.patientDetail.cancelVisitTitle).waitFor();
    expect(await focusedText(page())).toBe(en.patientDetail.keepAppointment);
    await keepsTheFocus(page(), question);
    await closesOnEscapeBackTo(page(), question, opener);
  });

  it('adds a patient from the encounter form, then shows the linked patient from the summary', async () => {
    await open(en.home.newVisit.title, button(en.encounter.addNewPatient));
    const adding = button(en.encounter.addNewPatient);
    await openWith(adding);
    await dialog().waitFor();
    await keepsTheFocus(page(), dialog());
    await closesOnEscapeBackTo(page(), dialog(), adding);

    await page().getByPlaceholder(en.encounter.fields.phonePlaceholder).fill('044111222');
    await expect.poll(() => page().getByPlaceholder(en.encounter.fields.namePlaceholder).inputValue()).toBe('Ana Berisha');
    await page().getByPlaceholder(en.encounter.soap.subjectivePlaceholder).fill('Cough');
    await button(en.encounter.buttons.save).click();
    const linked = page().getByRole('link', { name: /Ana Berisha · 1234567890/ }).or(page().getByRole('button', { name: /Ana Berisha · 1234567890/ }));
    await openWith(linked);
    await dialog().waitFor();
    await keepsTheFocus(page(), dialog());
    await closesOnEscapeBackTo(page(), dialog(), linked);
  });
});

describe('the update dialog', () => {
  let endpoint: UpdateEndpoint;
  let host: TestHost;
  let browser: TestBrowser;
  const texts = en.update;

  beforeAll(async () => {
    endpoint = await startUpdateEndpoint();
    host = await startHost(endpoint.hostArgs);
    browser = await launchBrowser();
    await likeTheWindowsWebView(browser);
    await openApp(browser.page, host.url);
    await browser.page.evaluate(() => window.__dorvel.data.setSetting('language', 'en'));
  });

  afterAll(async () => {
    await browser?.close();
    await host?.stop();
    await endpoint?.close();
  });

  const dialog = () => browser.page.getByRole('dialog').or(browser.page.getByRole('alertdialog'));

  async function offered(version: string): Promise<Locator> {
    endpoint.offer(version);
    await openApp(browser.page, host.url);
    await dialog().getByText(texts.title).waitFor();
    return dialog();
  }

  it('keeps the focus in an offered update, which Escape puts off', async () => {
    const offer = await offered('1.9.0');
    await keepsTheFocus(browser.page, offer);
    await browser.page.keyboard.press('Escape');
    await offer.waitFor({ state: 'detached' });
  });

  it('holds a required update against Escape while it is offered and while it downloads, not once it has failed', async () => {
    const offer = await offered('2.0.0');
    await keepsTheFocus(browser.page, offer);
    await holdsAgainstEscape(browser.page, offer);

    const release = endpoint.holdArchive();
    try {
      await offer.getByRole('button', { name: texts.updateNow }).focus();
      await browser.page.keyboard.press('Enter');
      await offer.getByText(texts.downloading, { exact: false }).waitFor();
      await keepsTheFocus(browser.page, offer);
      await holdsAgainstEscape(browser.page, offer);
    } finally {
      release();
    }
    await offer.getByText(texts.failed).waitFor();
    await keepsTheFocus(browser.page, offer);
    await browser.page.keyboard.press('Escape');
    await offer.waitFor({ state: 'detached' });
  });
});

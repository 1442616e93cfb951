// Every screen and dialog at the window's own size and at 768 px, in both languages: no two text
// boxes drawn over each other, no button label or title on two lines, no popup beyond the window.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { enTranslation } from '../../frontend/i18n/en';
import { sqTranslation } from '../../frontend/i18n/sq';
import { launchBrowser, openApp, type TestBrowser } from './browser';
import { startHost, type TestHost } from './host';
import { layoutFaults } from './layout';
import { halvesPicture } from './pictures';
import { addPatients, patient, showCityRequired, withData } from './patientScreens';
import { startUpdateEndpoint, type UpdateEndpoint } from './updateEndpoint';

// Wednesday 11 March 2026, 09:20 in UTC: the week has slots behind and ahead.
const NOW = '2026-03-11T09:20:00Z';
const LONG_NAME = 'A'.repeat(130);

let endpoint: UpdateEndpoint;
let host: TestHost;
let browser: TestBrowser;

beforeAll(async () => {
  endpoint = await startUpdateEndpoint();
  host = await startHost(endpoint.hostArgs);
  browser = await launchBrowser({ timezoneId: 'UTC' });
  await browser.page.clock.setFixedTime(new Date(NOW));
  await openApp(browser.page, host.url);
  await seed(browser.page);
});

afterAll(async () => {
  await browser?.close();
  await host?.stop();
  await endpoint?.close();
});

async function seed(page: Page): Promise<void> {
  const ids = await addPatients(
    page,
    Array.from({ length: 25 }, (_, i) =>
      patient(i + 1, { phone: `+3834955566${i % 10}`, city: i % 2 ? 'Prishtinë' : 'Mitrovicë e Jugut', personalNumber: `11223344${String(i).padStart(2, '0')}` }),
    ),
  );
  await withData(
    page,
    async (data, { patientId, longName }) => {
      await data.scheduleVisit({ patientName: 'Emri1 Mbiemri1', phone: '+38349555660', scheduledAt: '2026-03-12T10:00', patientId });
      await data.scheduleVisit({ patientName: 'Besa Krasniqi', phone: '+38349555661', scheduledAt: '2026-03-12T10:00' });
      await data.scheduleVisit({ patientName: 'Arta Gashi', phone: '+38349555662', scheduledAt: '2026-03-10T09:00' });
      await data.saveEncounter({ patientName: longName, phone: '+38349555663', subjective: 'Kollë', plan: 'Pushim' });
    },
    { patientId: ids[0], longName: LONG_NAME },
  );
}

type Texts = typeof sqTranslation;
const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
// The last one opened: one that closes stays until its animation ends.
const dialog = (page: Page) => page.getByRole('dialog').or(page.getByRole('alertdialog')).last();

async function start(page: Page, language: string, offered = '0.0.1'): Promise<void> {
  endpoint.offer(offered);
  await withData(page, (data, code) => data.setSetting('language', code), language);
  await openApp(page, host.url);
}

// From another screen through the top bar's Home, or from Home itself when `atHome`.
async function fromHome(page: Page, texts: Texts, card: keyof Texts['home'] & string, arrived: string, atHome = false): Promise<void> {
  if (!atHome) await button(page, texts.nav.home).click();
  await page.getByText((texts.home[card] as { title: string }).title, { exact: true }).click();
  // Home stays until the screen can be drawn, and the two may share a title: the top bar comes with the screen.
  await button(page, texts.nav.home).waitFor();
  await page.getByText(arrived, { exact: true }).first().waitFor();
}

async function closeDialog(page: Page): Promise<void> {
  await page.keyboard.press('Escape');
  await expect.poll(() => page.getByRole('dialog').or(page.getByRole('alertdialog')).count()).toBe(0);
}

// Walks every screen and dialog, collecting what is wrong on each.
async function walk(page: Page, language: 'sq' | 'en'): Promise<string[]> {
  const texts = language === 'en' ? enTranslation : sqTranslation;
  const faults: string[] = [];
  const look = async (where: string) => faults.push(...(await layoutFaults(page, where)));

  await start(page, language, '1.9.0');
  await dialog(page).waitFor();
  await look('update dialog');
  await button(page, texts.update.updateNow).click();
  await page.getByText(texts.update.failed).waitFor();
  await look('failed update');
  await button(page, texts.update.later).click();
  await expect.poll(() => page.getByRole('dialog').or(page.getByRole('alertdialog')).count()).toBe(0);
  await look('home');

  await fromHome(page, texts, 'patients', texts.patientList.title, true);
  await page.locator('tbody tr').first().waitFor();
  await look('patient list');
  await button(page, texts.patientList.addPatient).click();
  await showCityRequired(page, texts.patientRegistration.fields, texts.patientRegistration.buttons.register);
  await expect.poll(() => page.getByText(texts.patientRegistration.required).count()).toBeGreaterThanOrEqual(2);
  await look('registration with its errors');

  await fromHome(page, texts, 'patients', texts.patientList.title);
  // The list shows the last changed first, to the second: when the 25 were stored across a change
  // of second, the first of them is on page 2, so it is found by a search.
  await page.getByPlaceholder(texts.patientList.searchPlaceholder).fill('Mbiemri1');
  await page.getByText('Emri1 Mbiemri1', { exact: true }).click();
  await page.getByText(texts.patientDetail.personalInfo).waitFor();
  await look('patient detail');
  await button(page, texts.scheduleVisit.buttons.cancelVisit).first().click();
  await dialog(page).getByText(texts.patientDetail.cancelVisitTitle).waitFor();
  await look('cancel appointment dialog');
  await button(page, texts.patientDetail.keepAppointment).click();
  await expect.poll(() => page.getByRole('dialog').or(page.getByRole('alertdialog')).count()).toBe(0);

  await fromHome(page, texts, 'schedule', texts.home.schedule.title);
  await page.locator('[data-slot="2026-03-12 10:00"]').waitFor();
  await look('week calendar');
  await page.locator('[data-slot="2026-03-12 10:00"]').getByRole('button').first().click();
  await dialog(page).waitFor();
  await look('slot visits dialog');
  await dialog(page).getByText('Besa Krasniqi').click();
  await dialog(page).getByText('+38349555661').waitFor();
  await look('visit details with three actions');
  await dialog(page).getByRole('button', { name: texts.scheduleVisit.buttons.schedule, exact: true }).click();
  await dialog(page).getByText(texts.scheduleVisit.fields.vitals).waitFor();
  await dialog(page).getByRole('button', { name: texts.scheduleVisit.buttons.schedule, exact: true }).click();
  await dialog(page).getByText(texts.scheduleVisit.required).first().waitFor();
  await look('new visit dialog with its errors');
  await closeDialog(page);
  await page.getByText('Arta Gashi').first().click();
  await dialog(page).getByText('+38349555662').waitFor();
  await look('visit details of a past slot');
  await closeDialog(page);

  await fromHome(page, texts, 'newVisit', texts.encounter.title);
  await look('new encounter');
  // Tab from Plan into the drug field, left at the window's foot as WebKit leaves it (Chromium
  // centres a field it focuses), where the list opens as the doctor types.
  await page.getByPlaceholder(texts.encounter.soap.planPlaceholder).focus();
  await page.keyboard.press('Tab');
  const drug = page.getByPlaceholder(texts.encounter.prescriptions.drugPlaceholder);
  await drug.evaluate((field) => field.scrollIntoView({ block: 'end' }));
  await page.keyboard.type('para');
  await page.getByRole('listbox').waitFor();
  await look('drug list at the window\'s foot');
  await drug.fill('');
  await page.getByPlaceholder(texts.encounter.fields.namePlaceholder).fill('Besa Krasniqi');
  await page.getByPlaceholder(texts.encounter.fields.phonePlaceholder).fill('+38349555661');
  await button(page, texts.encounter.buttons.save).click();
  await page.getByText(texts.encounter.summary.title, { exact: true }).first().waitFor();
  await look('visit summary');

  await fromHome(page, texts, 'pastVisits', texts.pastVisits.title);
  await page.getByText(LONG_NAME).first().waitFor();
  await look('past visits');

  await fromHome(page, texts, 'settings', texts.settings.title);
  await look('settings');
  await page.locator('input[type=file][accept="image/*"]').first().setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: await halvesPicture(page, 400, 800) });
  await dialog(page).getByRole('img', { name: 'crop source' }).waitFor();
  await look('crop dialog');
  await closeDialog(page);

  await fromHome(page, texts, 'about', texts.home.about.title);
  await look('about');
  return faults;
}

describe.each([
  { width: 800, height: 600 },
  { width: 768, height: 600 },
])('at $width × $height', (size) => {
  it.each(['sq', 'en'] as const)('every screen and dialog in %s lays out without overlaps, wrapped labels or popups cut off', async (language) => {
    await browser.page.setViewportSize(size);
    expect(await walk(browser.page, language)).toEqual([]);
  });
});

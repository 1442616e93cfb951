// Encounters in Chromium (Tirana time, British English dates) against the test host: linking, the
// drug field on a new database, saving, the summary, the PDF and the print route.
import { execFile } from 'node:child_process';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import type { Page } from 'playwright-core';
import { beforeAll, describe, expect, it } from 'vitest';
import type * as Bridge from '../../frontend/bridge/sql';
import type * as DataService from '../../frontend/data';
import { enTranslation } from '../../frontend/i18n/en';
import { sqTranslation } from '../../frontend/i18n/sq';
import { addDays, startOfWeek, toDateKey } from '../../frontend/schedule/calendarTime';
import { openApp, useAppInBrowser } from './browser';

declare const window: Window & { __dorvel: { data: typeof DataService; sql: typeof Bridge } };

const app = useAppInBrowser([], { timezoneId: 'Europe/Tirane', locale: 'en-GB' });
const texts = enTranslation.encounter;
const run = promisify(execFile);

// A 2 × 2 PNG for the clinic's logo and the doctor's signature.
const png =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFElEQVR4nGP4z8DAAMIM/////w8AH+4F+7C4l8kAAAAASUVORK5CYII=';

const patient = {
  firstName: 'Arbër',
  lastName: 'Hoxha',
  personalNumber: '1122334455',
  dateOfBirth: '1980-03-05',
  gender: 'male' as const,
  phone: '044123456',
  city: 'Prishtinë',
  bloodType: 'A+',
  allergies: 'Penicillin',
};

beforeAll(async () => {
  const { page } = app.browser;
  await page.evaluate(
    async ({ patient, png }) => {
      const { data } = window.__dorvel;
      await data.setSetting('language', 'en');
      for (const [key, value] of Object.entries({
        clinic_name: 'Klinika Dardania',
        doctor_name: 'Dr. Drita Krasniqi',
        doctor_title: 'Family physician',
        clinic_logo: png,
        doctor_signature: png,
      }))
        await data.setSetting(key, value);
      await data.addPatient(patient);
    },
    { patient, png },
  );
});

async function openForm(page: Page): Promise<void> {
  await openApp(page, app.host.url);
  await page.getByText(enTranslation.home.newVisit.title, { exact: true }).click();
  // Home, whose card bears the form's title, stays until the form can be drawn; the top bar comes with it.
  await page.getByRole('button', { name: enTranslation.nav.home }).waitFor();
  await page.getByText(texts.title, { exact: true }).waitFor();
}

const nameField = (page: Page) => page.getByPlaceholder(texts.fields.namePlaceholder);
const phoneField = (page: Page) => page.getByPlaceholder(texts.fields.phonePlaceholder);
const drugField = (page: Page) => page.getByRole('combobox', { name: texts.prescriptions.drug });
const options = (page: Page) => page.getByRole('option');

function encounterRows(page: Page) {
  return page.evaluate(() =>
    window.__dorvel.sql.select<Record<string, unknown>>(
      'sqlite:patients.db',
      'SELECT patient_name, phone, patient_id, visit_id, prescriptions, temperature, heart_rate FROM encounters ORDER BY id',
    ),
  );
}

const drugWeights = (page: Page) =>
  page.evaluate(async () => Object.fromEntries((await window.__dorvel.data.getDrugs()).map((row) => [row.name, row.weight])));

describe('the drug field on a new database', () => {
  it('completes, lists and takes names from the ranked list', async () => {
    const { page } = app.browser;
    await openForm(page);
    await drugField(page).pressSequentially('para');
    await expect.poll(() => options(page).allTextContents()).toEqual(['Paracetamol']);
    const rest = await page.evaluate(() => {
      const shown = [...document.querySelectorAll('span[aria-hidden="true"]')].find((span) =>
        span.textContent?.endsWith('cetamol'),
      )!;
      const field = document.querySelector<HTMLInputElement>('input[role="combobox"]')!;
      return { text: shown.lastChild!.textContent, color: getComputedStyle(shown).color, typed: getComputedStyle(field).color };
    });
    expect(rest.text).toBe('cetamol');
    expect(rest.color).not.toBe(rest.typed);
    await drugField(page).press('Tab');
    await expect.poll(() => drugField(page).inputValue()).toBe('Paracetamol');
    await expect.poll(() => drugField(page).evaluate((field) => field === document.activeElement)).toBe(true);

    await drugField(page).fill(' para');
    await expect.poll(() => options(page).count()).toBe(0);
    // The seeded names tie on weight; their stamps, to the second, decide which comes first.
    const listed = Object.keys(await drugWeights(page)).filter((name) => name.startsWith('Vitamin'));
    expect([...listed].sort()).toEqual(['Vitamin B12', 'Vitamin D3']);
    await drugField(page).fill('vitamin');
    await expect.poll(() => options(page).allTextContents()).toEqual(listed);
    await drugField(page).press('ArrowDown');
    await drugField(page).press('ArrowDown');
    await drugField(page).press('Enter');
    await expect.poll(() => drugField(page).inputValue()).toBe(listed[1]);
    await expect.poll(() => page.getByRole('button', { name: `Remove ${listed[1]}` }).count()).toBe(0);
  });

  it('counts a name typed in another case for the stored one, and adds a new name to the list', async () => {
    const { page } = app.browser;
    await openForm(page);
    await drugField(page).fill('AMOXICILLIN');
    await page.getByRole('button', { name: texts.prescriptions.addButton }).click();
    await drugField(page).fill('Zyrtexin');
    await drugField(page).press('Enter');
    await page.getByText('Zyrtexin', { exact: true }).waitFor();
    await expect.poll(() => drugWeights(page)).toMatchObject({ Amoxicillin: 1, Zyrtexin: 1 });
    expect(await drugWeights(page)).not.toHaveProperty('AMOXICILLIN');
    await drugField(page).fill('zyr');
    await expect.poll(() => options(page).allTextContents()).toEqual(['Zyrtexin']);
    await drugField(page).fill('');
    expect(await encounterRows(page)).toEqual([]);
  });
});

describe('saving an encounter', () => {
  it('stops at the page validation with an empty name and accepts fractions', async () => {
    const { page } = app.browser;
    await openForm(page);
    await page.getByPlaceholder(texts.vitals.temperaturePlaceholder).fill('36.6');
    await page.getByPlaceholder(texts.vitals.weightPlaceholder).fill('70.5');
    await page.getByRole('button', { name: texts.buttons.save }).click();
    expect(await nameField(page).evaluate((input: HTMLInputElement) => input.validationMessage)).not.toBe('');
    const invalid = await page.evaluate(() => [...document.querySelectorAll('input:invalid')].map((input) => input.getAttribute('placeholder')));
    expect(invalid).toEqual([texts.fields.namePlaceholder, texts.fields.phonePlaceholder]);
    expect(await encounterRows(page)).toEqual([]);
  });

  it('links a registered patient by an exact phone, saves, and shows the summary', async () => {
    const { page } = app.browser;
    await openForm(page);
    await phoneField(page).pressSequentially('04 4123456');
    await page.getByText('⚠ Known Allergies: Penicillin').waitFor();
    await expect.poll(() => nameField(page).inputValue()).toBe('Arbër Hoxha');
    await expect.poll(() => nameField(page).isDisabled()).toBe(true);
    await page.getByPlaceholder(texts.vitals.heartRatePlaceholder).fill('0');
    await page.getByPlaceholder(texts.vitals.temperaturePlaceholder).fill('36.6');
    await page.getByPlaceholder(texts.vitals.spo2Placeholder).fill('98');
    await page.getByPlaceholder(texts.soap.subjectivePlaceholder).fill('Cough for three days');
    await page.getByPlaceholder(texts.soap.planPlaceholder).fill('Rest');
    await drugField(page).fill('Ibuprofen');
    await page.getByPlaceholder(texts.prescriptions.dosePlaceholder).fill('400mg');
    await page.getByPlaceholder(texts.recommendations.placeholder).fill('  Drink water  ');
    await page.getByRole('button', { name: texts.buttons.save }).click();

    await page.getByText(texts.summary.title, { exact: true }).waitFor();
    const today = new Intl.DateTimeFormat('en-GB', { timeZone: 'Europe/Tirane' }).format(new Date());
    await page.getByText(`Arbër Hoxha  ·  ${today}`).waitFor();
    for (const shown of ['0 bpm', '36.6 °C', '98 %', 'Cough for three days', 'Ibuprofen', '400mg', 'Drink water'])
      await page.getByText(shown, { exact: true }).waitFor();
    for (const label of [texts.soap.subjective, texts.soap.plan])
      await page.getByText(label, { exact: true }).waitFor();
    await expect.poll(() => page.getByText(texts.soap.objective, { exact: true }).count()).toBe(0);
    expect(await encounterRows(page)).toEqual([
      {
        patient_name: 'Arbër Hoxha',
        phone: '044123456',
        patient_id: 1,
        visit_id: null,
        prescriptions: '[{"drug":"Ibuprofen","dose":"400mg"}]',
        temperature: 36.6,
        heart_rate: 0,
      },
    ]);

    await page.getByRole('button', { name: 'Arbër Hoxha · 1122334455' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('Blood Type').waitFor();
    await dialog.getByText('⚠ Known Allergies: Penicillin').waitFor();
    await dialog.getByRole('button', { name: enTranslation.scheduleVisit.buttons.close }).click();
    await expect.poll(() => dialog.count()).toBe(0);
    await page.getByRole('button', { name: texts.summary.print }).waitFor();
  });

  it('downloads the encounter document as visit-<name>-<date>.pdf', async () => {
    const { page } = app.browser;
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: texts.summary.downloadPdf }).click(),
    ]);
    const stem = `visit-Arbër-Hoxha-${new Date().toISOString().slice(0, 10)}`;
    expect(download.suggestedFilename()).toBe(`${stem}.pdf`);
    const file = join(app.host.tempDir, 'downloaded.pdf');
    await download.saveAs(file);
    const { stdout } = await run('pdftotext', ['-layout', file, '-']);
    const text = stdout.replace(/\s+/g, ' ');
    for (const part of [
      'Klinika Dardania',
      'Medical report',
      'Personal No. 1122334455',
      'Allergies Penicillin',
      '36.6 °C',
      '98%',
      'A Ankesa Cough for three days',
      'P Plani Rest Ibuprofen 400mg',
      'RECOMMENDATIONS',
      'Family physician Dr. Drita Krasniqi',
    ])
      expect(text).toContain(part);
    expect(text).not.toContain('bpm');
    const { stdout: images } = await run('pdfimages', ['-list', file]);
    expect(images.trim().split('\n').slice(2)).toHaveLength(2);
  });

  it('prints by writing the page into the temporary directory and opening its file URL', async () => {
    const { page } = app.browser;
    await page.getByRole('button', { name: texts.summary.print }).click();
    const path = join(app.host.tempDir, `visit-Arbër-Hoxha-${new Date().toISOString().slice(0, 10)}.html`);
    const opened = async () =>
      ((await (await fetch(`${app.host.url}/__test/opened`)).json()) as { target: string }[]).map(({ target }) => target);
    await expect.poll(opened).toHaveLength(1);
    const [url] = await opened();
    expect(url.startsWith('file:///')).toBe(true);
    expect(decodeURIComponent(new URL(url).pathname)).toBe(path);
    const html = await readFile(path, 'utf8');
    expect(html.startsWith('<!DOCTYPE html><html><head><meta charset="utf-8"><title>Arbër Hoxha — Visit</title>')).toBe(true);
    const pdf = Buffer.from(/base64,([^"]+)"/.exec(html)![1], 'base64');
    expect(pdf.subarray(0, 5).toString('latin1')).toBe('%PDF-');
    await writeFile(join(app.host.tempDir, 'printed.pdf'), pdf);
  });

  it('starts an empty form from New Visit', async () => {
    const { page } = app.browser;
    await page.getByRole('button', { name: texts.buttons.newEncounter }).click();
    await expect.poll(() => nameField(page).inputValue()).toBe('');
    await expect.poll(() => nameField(page).isDisabled()).toBe(false);
  });
});

// A visit of next Wednesday at 10:00, in the browser's time zone.
const visitDay = toDateKey(addDays(startOfWeek(new Date()), 9));

async function startFromSchedule(page: Page, time: string, patientId: number | null): Promise<number> {
  const visitId = await page.evaluate(
    ({ scheduledAt, patientId }) =>
      window.__dorvel.data.scheduleVisit({ patientName: 'Arbri H.', phone: '044999888', scheduledAt, patientId }),
    { scheduledAt: `${visitDay}T${time}`, patientId },
  );
  await openApp(page, app.host.url);
  await page.getByText(enTranslation.home.schedule.title, { exact: true }).click();
  await page.getByRole('button', { name: 'Next week' }).click();
  await page.locator(`[data-slot="${visitDay} ${time}"] button`).click();
  await page.getByRole('dialog').getByRole('button', { name: enTranslation.scheduleVisit.buttons.newEncounter }).click();
  // The schedule and its dialog, whose button bears the form's title, stay until the form can be drawn.
  await page.getByRole('dialog').waitFor({ state: 'detached' });
  await page.getByText(texts.title, { exact: true }).waitFor();
  return visitId;
}

const visitStatus = (page: Page, id: number) =>
  page.evaluate(
    async (id) =>
      (
        await window.__dorvel.sql.select<{ status: string }>('sqlite:patients.db', 'SELECT status FROM visits WHERE id = $1', [id])
      )[0].status,
    id,
  );

describe('an encounter started from a scheduled visit', () => {
  it('takes over the visit and its linked patient, and completes the visit when saved', async () => {
    const { page } = app.browser;
    const visitId = await startFromSchedule(page, '10:00', 1);
    await page.getByText('⚠ Known Allergies: Penicillin').waitFor();
    expect(await nameField(page).inputValue()).toBe('Arbri H.');
    expect(await phoneField(page).inputValue()).toBe('044999888');
    expect(await nameField(page).isDisabled()).toBe(true);
    expect(await phoneField(page).isDisabled()).toBe(true);
    await page.getByRole('button', { name: texts.buttons.save }).click();
    await page.getByText(texts.summary.title, { exact: true }).waitFor();
    const [stored] = (await encounterRows(page)).slice(-1);
    expect(stored).toMatchObject({ patient_name: 'Arbri H.', phone: '044999888', visit_id: visitId, patient_id: 1 });
    expect(await visitStatus(page, visitId)).toBe('completed');
  });

  it('forgets the visit after Reset', async () => {
    const { page } = app.browser;
    const visitId = await startFromSchedule(page, '11:00', null);
    expect(await nameField(page).inputValue()).toBe('Arbri H.');
    await page.getByRole('button', { name: texts.buttons.reset }).click();
    await expect.poll(() => nameField(page).inputValue()).toBe('');
    await nameField(page).fill('Besa Krasniqi');
    await phoneField(page).fill('045111222');
    await page.getByRole('button', { name: texts.buttons.save }).click();
    await page.getByText(texts.summary.title, { exact: true }).waitFor();
    const [stored] = (await encounterRows(page)).slice(-1);
    expect(stored).toMatchObject({ patient_name: 'Besa Krasniqi', visit_id: null, patient_id: null });
    expect(await visitStatus(page, visitId)).toBe('scheduled');
  });
});

describe('the add-patient dialog', () => {
  it('closes with its Reset button, and registers and links a new patient', async () => {
    const { page } = app.browser;
    await openForm(page);
    const registration = enTranslation.patientRegistration;
    await page.getByRole('button', { name: texts.addNewPatient }).click();
    const dialog = page.getByRole('dialog', { name: registration.title });
    await dialog.getByRole('button', { name: registration.buttons.reset }).click();
    await expect.poll(() => dialog.count()).toBe(0);

    await page.getByRole('button', { name: texts.addNewPatient }).click();
    await dialog.getByPlaceholder(registration.fields.firstNamePlaceholder).fill('Drita');
    await dialog.getByPlaceholder(registration.fields.lastNamePlaceholder).fill('Berisha');
    await dialog.getByPlaceholder(registration.fields.personalNumberPlaceholder).fill('5566778899');
    await dialog.locator('input[type="date"]').fill('1990-07-01');
    await dialog.getByRole('radio', { name: registration.fields.female }).check();
    await dialog.getByPlaceholder(registration.fields.phonePlaceholder).fill('049555666');
    await dialog.getByPlaceholder(registration.fields.cityPlaceholder).fill('Pejë');
    await dialog.getByRole('button', { name: registration.buttons.register }).click();
    await expect.poll(() => dialog.count()).toBe(0);
    await expect.poll(() => page.getByTestId('linked-patient').textContent()).toContain('Drita Berisha');
    await expect.poll(() => page.getByTestId('linked-patient').textContent()).toContain('5566778899 · 049555666');
    await expect.poll(() => page.getByTestId('linked-patient').textContent()).toContain('Female');
    await expect.poll(() => nameField(page).inputValue()).toBe('Drita Berisha');
    await expect.poll(() => phoneField(page).inputValue()).toBe('049555666');
  });
});

describe('the vital signs and the form checks', () => {
  it.each([
    ['sq', sqTranslation],
    ['en', enTranslation],
  ] as const)('in %s take "36,6" as 36.6, and the checks speak the interface language', async (language, table) => {
    const { page } = app.browser;
    await page.evaluate((code) => window.__dorvel.data.setSetting('language', code), language);
    await openApp(page, app.host.url);
    await page.getByText(table.home.newVisit.title, { exact: true }).click();
    await page.getByRole('button', { name: table.nav.home }).waitFor();
    const temperature = page.getByPlaceholder(table.encounter.vitals.temperaturePlaceholder);
    await temperature.pressSequentially('36,6');
    expect(await temperature.inputValue()).toBe('36.6');

    await page.getByRole('button', { name: table.encounter.buttons.save }).click();
    const name = page.getByPlaceholder(table.encounter.fields.namePlaceholder);
    expect(await name.evaluate((input: HTMLInputElement) => input.validationMessage)).toBe(table.validation.fillField);
    expect(await page.locator('html').getAttribute('lang')).toBe('en');

    await name.fill('Drita Berisha');
    await page.getByPlaceholder(table.encounter.fields.phonePlaceholder).fill('049555666');
    await page.getByRole('button', { name: table.encounter.buttons.save }).click();
    await page.getByText(table.encounter.summary.title, { exact: true }).waitFor();
    expect((await encounterRows(page)).at(-1)).toMatchObject({ patient_name: 'Drita Berisha', temperature: 36.6 });
  });
});

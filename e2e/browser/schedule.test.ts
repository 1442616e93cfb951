// The schedule in Chromium, in Europe/Berlin, with the page's clock fixed at Wednesday
// 11 March 2026, 09:20: the shown week, booking, the look-up, the visit dialogs, cancelling and the
// upcoming list.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Locator } from 'playwright-core';
import type * as DataService from '../../frontend/data';
import type { PatientInput, VisitInput } from '../../frontend/data';
import { openApp, useAppInBrowser } from './browser';
import { recordedEvents, recordEventsArgs } from './recordedEvents';

declare const window: {
  __dorvel: {
    data: typeof DataService;
    sql: { load(db: string): Promise<string>; select(db: string, query: string, values?: unknown[]): Promise<unknown[]> };
  };
};

const NOW = '2026-03-11T09:20:00+01:00';
const app = useAppInBrowser(recordEventsArgs, { timezoneId: 'Europe/Berlin', viewport: { width: 1280, height: 800 } });
const page = () => app.browser.page;

const schedule = (visit: VisitInput) => page().evaluate((v) => window.__dorvel.data.scheduleVisit(v), visit);
const addPatient = (patient: PatientInput) => page().evaluate((p) => window.__dorvel.data.addPatient(p), patient);
const storedVisits = () =>
  page().evaluate(async () => {
    const db = await window.__dorvel.sql.load('sqlite:patients.db');
    return window.__dorvel.sql.select(
      db,
      `SELECT patient_name, phone, scheduled_at, patient_id, duration_minutes, status, bp, heart_rate,
         temperature, spo2, weight FROM visits ORDER BY id`,
    );
  });

const slot = (key: string) => page().locator(`[data-slot="${key}"]`);
const grid = () => page().getByTestId('week-grid');
const dialog = () => page().getByRole('dialog');
const weekLabel = () => page().getByText(/^[A-Z][a-z]{2} \d+ – [A-Z][a-z]{2} \d+, \d{4}$/);
const upcomingRows = () => page().getByTestId('upcoming-list').getByRole('button');
const upcomingHeader = () => page().getByRole('complementary', { name: 'Upcoming Visits' });
const todayButton = () => page().getByRole('button', { name: 'Today', exact: true });

async function openSchedule() {
  await page().reload();
  await page().waitForFunction(() => window.__dorvel !== undefined);
  await page().getByText('Schedule', { exact: true }).click();
  await expect.poll(() => weekLabel().count()).toBe(1);
}

const ana: PatientInput = {
  firstName: 'Ana',
  lastName: 'Berisha',
  personalNumber: '1234567890',
  dateOfBirth: '1990-05-01',
  gender: 'female',
  phone: '+38344111222',
  city: 'Prishtina',
};

beforeAll(async () => {
  await page().clock.setFixedTime(new Date(NOW));
  await openApp(page(), app.host.url);
  await page().evaluate(() => window.__dorvel.data.setSetting('language', 'en'));
});

beforeEach(async () => {
  await page().evaluate(() => window.__dorvel.data.clearAllData());
});

async function chipTexts(locator: Locator) {
  return locator.locator('button').allInnerTexts();
}

describe('the shown week', () => {
  it('holds only its own visits and steps by weeks, with Today away from the current one', async () => {
    await schedule({ patientName: 'Sunday Evening', phone: '1', scheduledAt: '2026-03-15T19:45' });
    await schedule({ patientName: 'Next Monday', phone: '2', scheduledAt: '2026-03-16T07:00' });
    await schedule({ patientName: 'Last Sunday', phone: '3', scheduledAt: '2026-03-08T19:45' });
    await openSchedule();

    expect(await weekLabel().innerText()).toBe('Mar 9 – Mar 15, 2026');
    await expect.poll(() => chipTexts(slot('2026-03-15 19:45'))).toEqual(['Sunday Evening']);
    expect(await grid().getByText('Next Monday').count()).toBe(0);
    expect(await grid().getByText('Last Sunday').count()).toBe(0);
    expect(await todayButton().count()).toBe(0);
    await page().screenshot({ path: 'build/schedule-week.png' });

    await page().getByRole('button', { name: 'Next week' }).click();
    await expect.poll(() => weekLabel().innerText()).toBe('Mar 16 – Mar 22, 2026');
    await expect.poll(() => chipTexts(slot('2026-03-16 07:00'))).toEqual(['Next Monday']);
    expect(await grid().getByText('Sunday Evening').count()).toBe(0);
    await todayButton().click();
    await expect.poll(() => weekLabel().innerText()).toBe('Mar 9 – Mar 15, 2026');
    expect(await todayButton().count()).toBe(0);
  });
});

describe('booking', () => {
  const field = (label: string) => dialog().getByLabel(new RegExp(`^${label}`));
  const lookup = () => dialog().getByPlaceholder('Search patients...');

  it('books a free future slot with a linked patient and vital signs', async () => {
    const patientId = await addPatient(ana);
    await openSchedule();
    const eventsBefore = (await recordedEvents(app.host.url)).length;
    await slot('2026-03-12 10:00').click();
    expect(await dialog().getByText('New visit — 2026-03-12 10:00').count()).toBe(1);

    await lookup().fill('beri');
    await dialog().getByRole('option').first().click();
    await expect.poll(() => dialog().getByTestId('linked-patient').innerText()).toContain('Ana Berisha');
    expect(await field('Patient Name').inputValue()).toBe('Ana Berisha');
    expect(await field('Patient Name').isDisabled()).toBe(true);

    await dialog().getByRole('combobox', { name: 'Duration' }).click();
    await page().getByRole('option', { name: '30 min' }).click();
    expect(await dialog().getByText('10:00 – 10:30').count()).toBe(1);
    await field('Blood Pressure').fill('120/80');
    await field('Heart Rate').fill('0');
    await field('Temperature').fill('36.6');
    await field('SpO₂').fill('97');
    await page().screenshot({ path: 'build/schedule-new-visit.png' });
    await dialog().getByRole('button', { name: 'Schedule Visit' }).click();

    await expect.poll(() => dialog().count()).toBe(0);
    expect(await storedVisits()).toEqual([
      {
        patient_name: 'Ana Berisha',
        phone: ana.phone,
        scheduled_at: '2026-03-12T10:00',
        patient_id: patientId,
        duration_minutes: 30,
        status: 'scheduled',
        bp: '120/80',
        heart_rate: 0,
        temperature: 36.6,
        spo2: 97,
        weight: null,
      },
    ]);
    await expect.poll(() => chipTexts(slot('2026-03-12 10:15'))).toEqual(['Ana Berisha']);
    expect(await chipTexts(slot('2026-03-12 10:00'))).toEqual(['Ana Berisha']);
    expect(await chipTexts(slot('2026-03-12 10:30'))).toEqual([]);
    await expect.poll(() => upcomingRows().allInnerTexts()).toEqual(['Ana Berisha\nMar 12, 2026 · 10:00']);
    await expect
      .poll(async () => (await recordedEvents(app.host.url)).slice(eventsBefore))
      .toEqual([{ name: 'visit_scheduled', props: { linked_patient: 1 } }]);
  });

  it('asks for the name and writes nothing while it is empty; a past slot opens nothing', async () => {
    await openSchedule();
    await slot('2026-03-11 09:15').click();
    expect(await dialog().count()).toBe(0);
    await slot('2026-03-11 09:30').click();
    await field('Phone Number').fill('+383 (44) 123-456');
    expect(await field('Phone Number').inputValue()).toBe('+38344123-456');
    await field('Patient Name').press('Enter');
    expect(await dialog().getByText('Required').count()).toBe(1);
    expect(await storedVisits()).toEqual([]);

    await field('Patient Name').fill('Walk In');
    // With a decimal comma, as Albanian writes it.
    await field('Weight').pressSequentially('70,5');
    await field('Weight').press('Enter');
    await expect.poll(() => dialog().count()).toBe(0);
    expect(await storedVisits()).toMatchObject([
      { patient_name: 'Walk In', phone: '+38344123-456', scheduled_at: '2026-03-11T09:30', patient_id: null, weight: 70.5, heart_rate: null },
    ]);
  });

  it('takes a match from the keyboard without booking, and Escape closes list and dialog', async () => {
    await addPatient(ana);
    await addPatient({ ...ana, firstName: 'Anila', lastName: 'Dema', personalNumber: '222', phone: '+38349000111' });
    await openSchedule();
    await slot('2026-03-13 08:00').click();
    await lookup().pressSequentially('an');
    await expect.poll(() => dialog().getByRole('option').count()).toBe(2);
    expect(await dialog().getByRole('option').first().locator('mark').allInnerTexts()).toEqual(['An']);
    await lookup().press('ArrowDown');
    await lookup().press('ArrowDown');
    await lookup().press('Enter');
    await expect.poll(() => dialog().getByTestId('linked-patient').innerText()).toContain('Anila Dema');
    expect(await storedVisits()).toEqual([]);

    await dialog().getByRole('button', { name: 'Unlink patient' }).click();
    await expect.poll(() => field('Patient Name').inputValue()).toBe('');
    await lookup().pressSequentially('ana');
    await expect.poll(() => dialog().getByRole('option').count()).toBe(1);
    await lookup().press('Escape');
    await expect.poll(() => dialog().count()).toBe(0);
    expect(await storedVisits()).toEqual([]);
  });
});

describe('a booked visit', () => {
  it('shows grey when completed, and grey in a past slot, a linked one with its link icon', async () => {
    const patientId = await addPatient(ana);
    const done = await schedule({ patientName: 'Done Visit', phone: '1', scheduledAt: '2026-03-12T11:00' });
    await page().evaluate((id) => window.__dorvel.data.markVisitCompleted(id), done);
    await schedule({ patientName: 'Coming Visit', phone: '2', scheduledAt: '2026-03-12T11:15', patientId });
    await schedule({ patientName: 'Past Visit', phone: '3', scheduledAt: '2026-03-11T08:00' });
    await schedule({ patientName: 'Past Too', phone: '4', scheduledAt: '2026-03-11T08:00' });
    await openSchedule();
    const chip = (key: string) => slot(key).locator('button');
    await expect.poll(() => chip('2026-03-12 11:15').count()).toBe(1);
    const background = (key: string) => chip(key).evaluate((button) => getComputedStyle(button).backgroundColor);
    const brand = await background('2026-03-12 11:15');
    expect(await background('2026-03-12 11:00')).not.toBe(brand);
    expect(await background('2026-03-11 08:00')).toBe(await background('2026-03-12 11:00'));
    expect(await chipTexts(slot('2026-03-11 08:00'))).toEqual(['2 visits']);
    expect(await chip('2026-03-12 11:15').locator('svg').count()).toBe(1);
    expect(await chip('2026-03-12 11:00').locator('svg').count()).toBe(0);
    expect(await chip('2026-03-12 11:15').getAttribute('title')).toBe('Coming Visit · 11:15 – 11:30');
  });

  it('offers booking in the slot its chip stands in, not from the upcoming list', async () => {
    await schedule({ patientName: 'Long Visit', phone: '044', scheduledAt: '2026-03-12T09:00', durationMinutes: 60 });
    await openSchedule();
    await slot('2026-03-12 09:30').getByRole('button').click();
    expect(await dialog().getByText('09:00 – 10:00').count()).toBe(1);
    await dialog().getByRole('button', { name: 'Schedule Visit' }).click();
    expect(await dialog().getByText('New visit — 2026-03-12 09:30').count()).toBe(1);
    await dialog().getByRole('button', { name: 'Cancel', exact: true }).click();
    await expect.poll(() => dialog().count()).toBe(0);

    await upcomingRows().first().click();
    expect(await dialog().getByText('Long Visit').count()).toBe(1);
    expect(await dialog().getByRole('button', { name: 'Schedule Visit' }).count()).toBe(0);
  });

  it('lists the visits of a shared slot, and a cancellation removes the chip and lowers the counts', async () => {
    await schedule({ patientName: 'First', phone: '1', scheduledAt: '2026-03-12T09:00', durationMinutes: 30 });
    await schedule({ patientName: 'Second', phone: '2', scheduledAt: '2026-03-12T09:15' });
    await openSchedule();
    await expect.poll(() => chipTexts(slot('2026-03-12 09:00'))).toEqual(['First']);
    await expect.poll(() => chipTexts(slot('2026-03-12 09:15'))).toEqual(['2 visits']);
    // The counts come with the upcoming visits' own load, which may follow the week's.
    await expect.poll(() => upcomingHeader().innerText()).toContain('2');
    await expect.poll(() => page().getByText('2 scheduled').count()).toBe(1);

    await slot('2026-03-12 09:15').getByRole('button').click();
    expect(await dialog().getByText('09:15 — Thu 12').count()).toBe(1);
    await dialog().getByRole('button', { name: /Second/ }).click();
    await dialog().getByRole('button', { name: 'Cancel Visit' }).click();

    await expect.poll(() => dialog().count()).toBe(0);
    await expect.poll(() => chipTexts(slot('2026-03-12 09:15'))).toEqual(['First']);
    // The count and the list below come with the upcoming visits' own load, which may follow the week's.
    await expect.poll(() => page().getByText('1 scheduled').count()).toBe(1);
    await expect.poll(() => upcomingRows().allInnerTexts()).toEqual(['First\nMar 12, 2026 · 09:00']);
    expect(await storedVisits()).toMatchObject([{ status: 'scheduled' }, { status: 'cancelled' }]);
  });
});

describe("leaving the schedule from a visit's details", () => {
  // The dialog is still open when the schedule goes: the next screen must not stay hidden behind it
  // from assistive technology, which is also what role queries read.
  it.each([
    { leave: 'Registered patient', next: 'Back to Patients', from: 'its chip', sharedSlot: false },
    { leave: 'New Encounter', next: 'Finish Visit', from: 'its chip', sharedSlot: false },
    { leave: 'New Encounter', next: 'Finish Visit', from: "a shared slot's list", sharedSlot: true },
  ])('by $leave, reached from $from, shows the next screen', async ({ leave, next, sharedSlot }) => {
    const patientId = await addPatient(ana);
    await schedule({ patientName: 'Ana Berisha', phone: ana.phone, scheduledAt: '2026-03-12T10:00', patientId });
    if (sharedSlot) await schedule({ patientName: 'Walk In', phone: '1', scheduledAt: '2026-03-12T10:00' });
    await openSchedule();
    await slot('2026-03-12 10:00').getByRole('button').click();
    if (sharedSlot) await dialog().getByRole('button', { name: /Ana Berisha/ }).click();
    await dialog().getByRole('button', { name: leave }).click();

    await expect.poll(() => page().locator('#root').getAttribute('aria-hidden')).toBeNull();
    await page().getByRole('button', { name: next }).waitFor({ timeout: 5000 });
    expect(await dialog().count()).toBe(0);
  });
});

describe('45 upcoming visits', () => {
  beforeEach(async () => {
    for (let i = 0; i < 45; i++) {
      const day = 12 + Math.floor(i / 12);
      const hour = 8 + (i % 12);
      await schedule({ patientName: `Visit ${i + 1}`, phone: '1', scheduledAt: `2026-03-${day}T${String(hour).padStart(2, '0')}:00` });
    }
  });

  const scrollToEnd = () =>
    page().getByTestId('upcoming-list').evaluate((list) => list.scrollTo({ top: list.scrollHeight }));

  it('are reached by scrolling, 20 at a time', async () => {
    await openSchedule();
    await expect.poll(() => upcomingRows().count()).toBe(20);
    expect(await upcomingHeader().innerText()).toContain('45');
    await scrollToEnd();
    await expect.poll(() => upcomingRows().count()).toBe(40);
    await scrollToEnd();
    await expect.poll(() => upcomingRows().count()).toBe(45);
    expect(await upcomingRows().last().innerText()).toContain('Visit 45');
  });

  it('are all reached in a window tall enough to need no scroll', async () => {
    await page().setViewportSize({ width: 1280, height: 2600 });
    try {
      await openSchedule();
      await expect.poll(() => upcomingRows().count()).toBe(45);
      const list = page().getByTestId('upcoming-list');
      expect(await list.evaluate((box) => box.scrollTop)).toBe(0);
    } finally {
      await page().setViewportSize({ width: 1280, height: 800 });
    }
  });
});

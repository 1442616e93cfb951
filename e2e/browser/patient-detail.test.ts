// A patient's detail screen in the browser: visits either side of the present moment, a
// cancellation through the dialog, the editor, the encounters, and the history PDF.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { promisify } from 'node:util';
import { beforeEach, describe, expect, it } from 'vitest';
import { useAppInBrowser } from './browser';
import { addPatients, executeSql, openPatientDetail, patient, resetData, restart, withData } from './patientScreens';

const run = promisify(execFile);
const app = useAppInBrowser();
const page = () => app.browser.page;

// The page's local time `minutes` from now, as a stored scheduled time.
const localTimeFromNow = (minutes: number) =>
  page().evaluate((offset) => {
    const at = new Date(Date.now() + offset * 60000);
    const two = (n: number) => String(n).padStart(2, '0');
    return `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())}T${two(at.getHours())}:${two(at.getMinutes())}`;
  }, minutes);

const card = (title: string) => page().locator('.fui-Card').filter({ has: page().getByText(title, { exact: true }) });
const visitRows = (title: string) => card(title).getByRole('listitem');

beforeEach(async () => {
  await resetData(page());
});

describe('visits', () => {
  it('splits visits at the present moment with their badges and ranges, and cancels one through the dialog', async () => {
    await restart(page(), { language: 'en', timezone: 'America/New_York' });
    const [id] = await addPatients(page(), [patient(1)]);
    const later = await localTimeFromNow(60);
    const earlier = await localTimeFromNow(-60);
    await withData(
      page(),
      async (data, { id, later, earlier }) => {
        const book = (scheduledAt: string, durationMinutes?: number) =>
          data.scheduleVisit({ patientName: 'Emri1 Mbiemri1', phone: '044', patientId: id, scheduledAt, durationMinutes });
        await book(later);
        await book('2099-06-01T09:15', 30);
        await book(earlier);
        await book('2020-01-02T17:45', 120);
        await data.cancelVisit(await book('2021-03-04T10:00'));
        await data.markVisitCompleted(await book('2022-03-04T08:00'));
      },
      { id, later, earlier },
    );
    await openPatientDetail(page(), 'Emri1 Mbiemri1');
    const upcoming = await visitRows('Upcoming Appointments').allInnerTexts();
    expect(upcoming.map((text) => text.replace(/\s+/g, ' '))).toEqual([
      '09:15 – 09:45 Jun 1, 2099 Scheduled Cancel Visit',
      expect.stringMatching(/^\d{2}:\d{2} – \d{2}:\d{2} [A-Z][a-z]{2} \d+, \d{4} Scheduled Cancel Visit$/),
    ]);
    const past = (await visitRows('Past Visits').allInnerTexts()).map((text) => text.replace(/\s+/g, ' '));
    expect(past).toEqual([
      expect.stringMatching(/ Scheduled$/),
      '08:00 – 08:15 Mar 4, 2022 Completed',
      '10:00 – 10:15 Mar 4, 2021 Cancelled',
      '17:45 – 19:45 Jan 2, 2020 Scheduled',
    ]);
    expect(await card('Upcoming Appointments').locator('.fui-Badge').first().innerText()).toBe('2');

    await visitRows('Upcoming Appointments').first().getByRole('button', { name: 'Cancel Visit' }).click();
    const dialog = page().getByRole('dialog');
    await dialog.getByText('Cancel appointment?').waitFor();
    expect((await dialog.innerText()).replace(/\s+/g, ' ')).toContain('09:15 – 09:45 Jun 1, 2099');
    await dialog.getByRole('button', { name: 'Cancel Visit' }).click();
    await dialog.waitFor({ state: 'detached' });
    await expect.poll(() => visitRows('Upcoming Appointments').count()).toBe(1);
    expect((await visitRows('Past Visits').first().innerText()).replace(/\s+/g, ' ')).toBe('09:15 – 09:45 Jun 1, 2099 Cancelled');
    expect(await page().locator('#root').getAttribute('aria-hidden')).toBeNull();
  });

  // From a backup of another version: the badge and the field show the key the value would have.
  it('shows a status and a gender outside the known ones as their keys', async () => {
    await restart(page(), { language: 'en' });
    const [id] = await addPatients(page(), [patient(1)]);
    await withData(
      page(),
      (data, patientId) => data.scheduleVisit({ patientName: 'Emri1 Mbiemri1', phone: '044', patientId, scheduledAt: '2020-01-02T17:45' }),
      id,
    );
    await executeSql(page(), "UPDATE visits SET status = 'noshow'");
    await executeSql(page(), "UPDATE patients SET gender = 'unknown'");
    await openPatientDetail(page(), 'Emri1 Mbiemri1');
    const past = (await visitRows('Past Visits').allInnerTexts()).map((text) => text.replace(/\s+/g, ' '));
    expect(past).toEqual(['17:45 – 18:00 Jan 2, 2020 scheduleVisit.status.noshow']);
    const genderField = page().getByText('Gender', { exact: true }).locator('..');
    expect((await genderField.innerText()).replace(/\s+/g, ' ')).toBe('GENDER patientRegistration.fields.unknown');
  });

  it('with no visits and no encounters: the two empty texts and no past-visits card', async () => {
    await restart(page(), { language: 'en' });
    await addPatients(page(), [patient(1)]);
    await openPatientDetail(page(), 'Emri1 Mbiemri1');
    expect(await page().getByText('No upcoming appointments').count()).toBe(1);
    expect(await page().getByText('No encounters recorded').count()).toBe(1);
    expect(await page().getByText('Past Visits').count()).toBe(0);
  });
});

it('the editor stores a cleared e-mail as NULL and a phone as typed; the view then shows "—"', async () => {
  await restart(page(), { language: 'en' });
  const [id] = await addPatients(page(), [patient(1, { email: 'emri1@example.com' })]);
  await openPatientDetail(page(), 'Emri1 Mbiemri1');
  await page().getByRole('button', { name: 'Edit' }).click();
  expect(await page().getByRole('textbox', { name: 'Personal Number' }).isDisabled()).toBe(true);
  await page().getByRole('textbox', { name: 'Email' }).fill('');
  await page().getByRole('textbox', { name: 'Phone Number' }).fill('+383 (44) 123.456');
  await page().getByRole('button', { name: 'Save Changes' }).click();
  await page().getByRole('button', { name: 'Edit' }).waitFor();
  const stored = await withData(page(), (data, patientId) => data.getPatientById(patientId), id);
  expect(stored).toMatchObject({ email: null, phone: '+383 (44) 123.456', personalNumber: 'PN000001' });
  const emailField = page().getByText('Email', { exact: true }).locator('..');
  expect((await emailField.innerText()).replace(/\s+/g, ' ')).toBe('EMAIL —');
});

it('expands encounters to their notes and prescription lines, old lines too', async () => {
  await restart(page(), { language: 'en' });
  const [id] = await addPatients(page(), [patient(1)]);
  await withData(
    page(),
    (data, patientId) =>
      data.saveEncounter({
        patientName: 'Emri1 Mbiemri1',
        phone: '044',
        patientId,
        subjective: 'Cough for three days',
        assessment: 'Bronchitis',
        prescriptions: JSON.stringify([
          { drug: 'Amoxicillin', dose: '500mg', instructions: 'after meals' },
          { drug: 'Ibuprofen', dose: '400mg', frequency: '3x daily', duration: '5 days', notes: 'with food' },
        ]),
      }),
    id,
  );
  await openPatientDetail(page(), 'Emri1 Mbiemri1');
  const header = page().locator('[aria-expanded]');
  expect(await header.innerText()).toContain('Bronchitis');
  await header.click();
  const body = (await card('Past Encounters').innerText()).replace(/\s+/g, ' ');
  expect(body).toContain('SUBJECTIVE Cough for three days OBJECTIVE — ASSESSMENT Bronchitis PLAN —');
  expect(body).toMatch(/Amoxicillin ?500mg after meals/);
  expect(body).toMatch(/Ibuprofen ?400mg · 3x daily · 5 days with food/);
  expect(await page().getByText('with food').evaluate((element) => getComputedStyle(element).fontStyle)).toBe('italic');
  await header.click();
  expect(await page().getByText('Amoxicillin').count()).toBe(0);
});

describe('the history PDF', () => {
  async function exported(name: string): Promise<{ fileName: string; text: string; head: string }> {
    await openPatientDetail(page(), name);
    return downloaded();
  }

  // The history of the patient shown, as the export downloads it.
  async function downloaded(): Promise<{ fileName: string; text: string; head: string }> {
    const download = page().waitForEvent('download');
    await page().getByRole('button', { name: 'Export PDF' }).click();
    const file = await download;
    const path = await file.path();
    const bytes = await readFile(path);
    const { stdout } = await run('pdftotext', ['-raw', '-enc', 'UTF-8', path, '-']);
    await page().getByRole('button', { name: 'Export PDF' }).waitFor();
    return { fileName: file.suggestedFilename(), text: stdout, head: bytes.subarray(0, 5).toString() };
  }

  it.each(['America/Los_Angeles', 'Pacific/Kiritimati'])(
    'is downloaded with the letterhead, the encounters newest first and their lines (%s)',
    async (timezone) => {
      await restart(page(), { language: 'sq', timezone });
      const [id] = await addPatients(page(), [patient(1, { firstName: 'Ana Maria', lastName: 'Berisha' })]);
      await withData(
        page(),
        async (data, patientId) => {
          const record = (assessment: string, prescriptions?: string) =>
            data.saveEncounter({ patientName: 'Ana Maria Berisha', phone: '044', patientId, assessment, prescriptions });
          await record('Older case');
          await record(
            'Newer case',
            JSON.stringify([
              { drug: 'Amoxicillin', dose: '500mg', instructions: 'after meals' },
              { drug: 'Ibuprofen', dose: '400mg', frequency: '3x daily', duration: '5 days', notes: 'with food' },
            ]),
          );
        },
        id,
      );
      await executeSql(page(), "UPDATE encounters SET created_at = '2024-11-02 23:30:00' WHERE assessment = 'Older case'");
      await executeSql(page(), "UPDATE encounters SET created_at = '2025-03-07 00:15:00' WHERE assessment = 'Newer case'");
      await restart(page(), { language: 'en', timezone });
      const { fileName, text, head } = await exported('Ana Maria Berisha');
      expect(fileName).toBe('history-Ana Maria-Berisha.pdf');
      expect(head).toBe('%PDF-');
      const lines = text.split('\n');
      expect(lines.slice(0, 2)).toEqual(['Patient History', 'Ana Maria Berisha']);
      expect(text).toContain('Date of Birth 17 May 1990');
      expect(text).toContain('CLINICAL HISTORY (2 ENCOUNTERS)');
      expect(text.indexOf('07 March 2025')).toBeGreaterThan(0);
      expect(text.indexOf('07 March 2025')).toBeLessThan(text.indexOf('02 November 2024'));
      expect(text).toContain('Amoxicillin 500mg — after meals');
      expect(text).toContain('Ibuprofen 400mg · 3x daily · 5 days — with food');
    },
  );

  it('is made while the patient is shown, and made again once the patient is edited', async () => {
    await restart(page(), { language: 'en' });
    const [id] = await addPatients(page(), [patient(1)]);
    await withData(page(), (data, patientId) => data.saveEncounter({ patientName: 'x', phone: '1', patientId, plan: 'Rest' }), id);
    // The page's requests to the document worker, as the names of the histories asked for.
    await page().evaluate(() => {
      const asked: string[] = [];
      (window as unknown as { asked: string[] }).asked = asked;
      const send = Worker.prototype.postMessage;
      Worker.prototype.postMessage = function (this: Worker, message: { request?: { kind: string; patient?: { firstName: string } } }, ...rest: []) {
        if (message.request?.kind === 'history') asked.push(message.request.patient!.firstName);
        return send.call(this, message, ...rest);
      };
    });
    const asked = () => page().evaluate(() => (window as unknown as { asked: string[] }).asked.filter((name) => name !== 'A'));
    const madeAhead = async (name: string, count: number) => {
      await page().waitForFunction(([name, count]) =>
        (window as unknown as { asked: string[] }).asked.filter((asked) => asked === name).length === count, [name, count] as const);
    };
    await openPatientDetail(page(), 'Emri1 Mbiemri1');
    await madeAhead('Emri1', 1);
    expect((await downloaded()).text).toContain('Emri1 Mbiemri1');
    expect(await asked()).toEqual(['Emri1']);

    await page().getByRole('button', { name: 'Edit' }).click();
    await page().getByRole('textbox', { name: 'First Name' }).fill('Drita');
    await page().getByRole('button', { name: 'Save Changes' }).click();
    await madeAhead('Drita', 1);
    const { text } = await downloaded();
    expect(text).toContain('Drita Mbiemri1');
    expect(text).not.toContain('Emri1');
    expect(await asked()).toEqual(['Emri1', 'Drita']);
  });

  it('titles one encounter and none in their own forms', async () => {
    await restart(page(), { language: 'en' });
    const [one] = await addPatients(page(), [patient(1), patient(2)]);
    await withData(page(), (data, patientId) => data.saveEncounter({ patientName: 'x', phone: '1', patientId, plan: 'Rest' }), one);
    expect((await exported('Emri1 Mbiemri1')).text).toContain('CLINICAL HISTORY (1 ENCOUNTER)');
    await page().getByRole('button', { name: 'Back to Patients' }).click();
    await page().getByText('Home', { exact: true }).click();
    const none = await exported('Emri2 Mbiemri2');
    expect(none.text).toContain('CLINICAL HISTORY (0 ENCOUNTERS)');
    expect(none.text).toContain('No encounters recorded.');
  });
});

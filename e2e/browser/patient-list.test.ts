// The patient list in the browser: empty, two pages, searching, dates of birth in zones on both
// sides of UTC, and copying a value to the clipboard.
import type { Request } from 'playwright-core';
import { beforeEach, expect, it } from 'vitest';
import { useAppInBrowser } from './browser';
import { addPatients, openPatientList, patient, resetData, restart } from './patientScreens';

const app = useAppInBrowser();
const page = () => app.browser.page;
const search = () => page().getByPlaceholder('Search patients by name, personal number...');
const previous = () => page().getByRole('button', { name: 'Previous page' });
const next = () => page().getByRole('button', { name: 'Next page' });
const bodyRows = () => page().locator('tbody tr');

beforeEach(async () => {
  await resetData(page());
});

it('with no patients: 0 patients total, the empty state with its add button, and no pager', async () => {
  await restart(page(), { language: 'en' });
  await openPatientList(page(), 'en');
  await page().getByText('No patients registered').waitFor();
  expect(await page().getByText('0 patients total').count()).toBe(1);
  expect(await page().getByRole('button', { name: 'Add First Patient' }).count()).toBe(1);
  expect(await page().getByText(/^Page /).count()).toBe(0);
  await search().fill('   ');
  await page().getByText('No patients found matching your search').waitFor();
  expect(await page().getByRole('button', { name: 'Add First Patient' }).count()).toBe(0);
});

it('with 21 patients: two pages, the second holding one row', async () => {
  await addPatients(page(), Array.from({ length: 21 }, (_, i) => patient(i + 1)));
  await restart(page(), { language: 'en' });
  await openPatientList(page(), 'en');
  await page().getByText('Page 1 of 2').waitFor();
  expect(await page().getByText('21 patients total').count()).toBe(1);
  expect(await bodyRows().count()).toBe(20);
  expect(await previous().isDisabled()).toBe(true);
  await next().click();
  await page().getByText('Page 2 of 2').waitFor();
  expect(await bodyRows().count()).toBe(1);
  expect(await next().isDisabled()).toBe(true);
  expect(await previous().isDisabled()).toBe(false);
});

it('a burst of typing runs one search; blank text lists everyone; no match hides the pager', async () => {
  await addPatients(page(), [patient(1, { firstName: 'Arben', city: 'Pejë' }), patient(2, { firstName: 'Besa' }), patient(3)]);
  await restart(page(), { language: 'en' });
  await openPatientList(page(), 'en');
  await page().getByText('3 patients total').waitFor();
  const searches: string[] = [];
  const onRequest = (request: Request) => {
    if (request.url().includes('/__ipc/plugin%3Asql%7Cselect') && request.postData()?.includes('COUNT(*)'))
      searches.push(JSON.parse(request.postData()!).values[0]);
  };
  page().on('request', onRequest);
  // The three letters arrive in one task of the page, as a fast typist's do: keys sent one by one
  // from here reach a busy machine's page spaced out by its stalls, past the search's pause.
  await search().evaluate((field: HTMLInputElement) => {
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    for (const typed of ['a', 'ar', 'arb']) {
      setValue.call(field, typed);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    }
  });
  await page().getByText('1 patients total').waitFor();
  page().off('request', onRequest);
  expect(searches).toEqual(['%arb%']);
  expect(await bodyRows().count()).toBe(1);
  await search().fill('   ');
  await page().getByText('3 patients total').waitFor();
  await search().fill('zzz');
  await page().getByText('No patients found matching your search').waitFor();
  expect(await page().getByText('0 patients total').count()).toBe(1);
  expect(await page().getByText(/^Page /).count()).toBe(0);
});

it.each(['America/Los_Angeles', 'Pacific/Kiritimati'])('shows a birth on 1990-05-17 as 5/17/1990 in %s', async (timezone) => {
  await addPatients(page(), [patient(1, { dateOfBirth: '1990-05-17', gender: 'other' })]);
  await restart(page(), { language: 'en', timezone });
  await openPatientList(page(), 'en');
  expect(await page().evaluate(() => Intl.DateTimeFormat().resolvedOptions().timeZone)).toBe(timezone);
  const cells = await bodyRows().first().locator('td').allInnerTexts();
  expect(cells.slice(0, 4).map((text) => text.trim())).toEqual(['Emri1 Mbiemri1', 'PN000001', '5/17/1990', 'other']);
});

it('copies a phone number to the clipboard with one click; an empty cell copies nothing', async () => {
  await page().context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: app.host.url });
  await addPatients(page(), [patient(1, { phone: '+38344123456', city: '' })]);
  await restart(page(), { language: 'en' });
  await openPatientList(page(), 'en');
  await page().getByText('+38344123456').click();
  await expect.poll(() => page().evaluate(() => navigator.clipboard.readText())).toBe('+38344123456');
  await page().getByText('-', { exact: true }).click();
  expect(await page().evaluate(() => navigator.clipboard.readText())).toBe('+38344123456');
});

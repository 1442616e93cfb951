// The Settings screen on the test host: clinic details, the language switch and the two images.
import { expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { openApp, useAppInBrowser } from './browser';
import { drawnPicture, pixelsOf } from './pictures';

interface Data {
  getSetting(key: string): Promise<string | null>;
  getAllSettings(): Promise<Record<string, string>>;
  loadClinicProfile(): Promise<Record<string, unknown>>;
}
declare const window: { __dorvel: { data: Data } };

const app = useAppInBrowser();

const CLINIC_KEYS = ['clinic_name', 'doctor_name', 'doctor_title', 'address', 'city', 'phone', 'email'];

const setting = (page: Page, key: string) => page.evaluate((k) => window.__dorvel.data.getSetting(k), key);

// A fresh Settings screen, opened from Home, once every stored value has been read.
async function openSettings(): Promise<Page> {
  const { page } = app.browser;
  await page.setViewportSize({ width: 800, height: 600 });
  await openApp(page, app.host.url);
  await page.locator('.fui-Card').nth(4).click();
  await expect.poll(() => page.locator('button.fui-Button', { hasText: /^(Ruaj|Save)$/ }).isEnabled(), { timeout: 30000 }).toBe(true);
  return page;
}

const fieldValues = (page: Page) =>
  page.locator('.fui-Card').first().locator('input').evaluateAll((inputs) => inputs.map((i) => (i as HTMLInputElement).value));

it('on a new database shows empty fields, both image placeholders and Albanian as the active language', async () => {
  const page = await openSettings();
  expect(await fieldValues(page)).toEqual(['', '', '', '', '', '', '']);
  expect(await page.getByLabel('Titulli').getAttribute('placeholder')).toBe('Dr., Prof., ...');
  expect(await page.getByRole('img', { name: 'Logo e Klinikës' }).count()).toBe(0);
  expect(await page.getByRole('img', { name: 'Nënshkrimi / Vula e Mjekut' }).count()).toBe(0);
  expect(await page.getByRole('button', { name: 'Remove' }).count()).toBe(0);
  expect(await page.getByRole('button', { name: 'Shqip' }).getAttribute('aria-pressed')).toBe('true');
  expect(await page.evaluate(() => window.__dorvel.data.loadClinicProfile())).toEqual({ logo: null, signature: null });
});

it('stores nothing typed until Save; Save stores the seven texts, empty ones too, and shows the indicator', async () => {
  let page = await openSettings();
  await page.getByLabel('Emri i Klinikës').fill('Klinika Hoxha');
  page = await openSettings();
  expect(await fieldValues(page)).toEqual(['', '', '', '', '', '', '']);
  expect(await setting(page, 'clinic_name')).toBeNull();

  await page.getByRole('button', { name: 'Ruaj' }).click();
  await page.getByText('Ruajtur ✓').waitFor();
  await page.getByText('Ruajtur ✓').waitFor({ state: 'detached' });
  const stored = await page.evaluate(() => window.__dorvel.data.getAllSettings());
  expect(CLINIC_KEYS.map((key) => stored[key])).toEqual(['', '', '', '', '', '', '']);
  expect(await page.evaluate(() => window.__dorvel.data.loadClinicProfile())).toMatchObject({ clinicName: '', email: '' });

  const typed = ['Klinika Hoxha', 'Ana Hoxha', 'Dr.', '+355 4 222 333', 'Rruga e Kavajës 10', 'Tiranë', 'ana@example.org'];
  const inputs = page.locator('.fui-Card').first().locator('input');
  for (const [i, text] of typed.entries()) await inputs.nth(i).fill(text);
  await page.getByRole('button', { name: 'Ruaj' }).click();
  await page.getByText('Ruajtur ✓').waitFor();
  page = await openSettings();
  expect(await fieldValues(page)).toEqual(typed);
  expect(await setting(page, 'address')).toBe('Rruga e Kavajës 10');
});

it('switches the whole interface at once and stores the language, which the screen shows again later', async () => {
  let page = await openSettings();
  await page.getByRole('button', { name: 'English' }).click();
  await page.getByRole('heading', { name: 'Clinic Details' }).waitFor();
  for (const text of ['Settings', 'Logo & Signature', 'Data Management', 'Export all data', 'Home'])
    expect(await page.getByText(text, { exact: true }).count(), text).toBe(1);
  await expect.poll(() => setting(page, 'language')).toBe('en');

  await page.getByRole('button', { name: 'Home' }).click();
  await page.getByText('Clinic Management System').waitFor();
  page = await openSettings();
  expect(await page.getByRole('button', { name: 'English' }).getAttribute('aria-pressed')).toBe('true');
  await page.getByRole('button', { name: 'Shqip' }).click();
  await page.getByRole('heading', { name: 'Të Dhënat e Klinikës' }).waitFor();
  await expect.poll(() => setting(page, 'language')).toBe('sq');
});

// 1200 × 600: red outside the centred square, which is blue on its left half and transparent on
// its right, with a green square at the very centre of the picture.
function testPicture(page: Page): Promise<Buffer> {
  return drawnPicture(page, 1200, 600, [
    { x: 0, y: 0, width: 1200, height: 600, fill: '#ff0000' },
    { x: 600, y: 0, width: 300, height: 600 },
    { x: 300, y: 0, width: 300, height: 600, fill: '#0000ff' },
    { x: 570, y: 270, width: 60, height: 60, fill: '#00ff00' },
  ]);
}

it('crops an uploaded picture to a stored 200 × 200 PNG around its centre; Remove and Cancel', async () => {
  const page = await openSettings();
  const picture = { name: 'logo.png', mimeType: 'image/png', buffer: await testPicture(page) };
  const logoInput = page.locator('input[type=file][accept="image/*"]').first();

  await logoInput.setInputFiles(picture);
  const dialog = page.getByRole('dialog', { name: 'Crop Image' });
  await dialog.getByText('The result will be resized to 200×200 px.', { exact: false }).waitFor();
  await expect.poll(() => dialog.getByRole('button', { name: 'Apply' }).isEnabled()).toBe(true);
  await dialog.getByRole('button', { name: 'Apply' }).click();
  await dialog.waitFor({ state: 'detached' });
  await expect.poll(() => setting(page, 'clinic_logo')).toMatch(/^data:image\/png;base64,/);
  const stored = (await setting(page, 'clinic_logo'))!;
  const { width, height, colours } = await pixelsOf(page, stored, [[100, 100], [2, 100], [2, 2], [50, 197], [197, 100]]);
  expect({ width, height }).toEqual({ width: 200, height: 200 });
  const [centre, leftEdge, corner, lowerLeft, rightEdge] = colours;
  expect(centre).toEqual([0, 255, 0, 255]);
  for (const blue of [leftEdge, corner, lowerLeft]) expect(blue).toEqual([0, 0, 255, 255]);
  expect(rightEdge[3]).toBe(0);
  expect(await page.getByRole('img', { name: 'Logo e Klinikës' }).getAttribute('src')).toBe(stored);

  await page.getByRole('button', { name: 'Remove' }).click();
  await expect.poll(() => setting(page, 'clinic_logo')).toBeNull();
  expect(await page.getByRole('button', { name: 'Remove' }).count()).toBe(0);

  // The same file twice, each time cancelled: the dialog opens again and nothing is stored.
  for (let i = 0; i < 2; i++) {
    await logoInput.setInputFiles(picture);
    await expect.poll(() => dialog.getByRole('button', { name: 'Apply' }).isEnabled()).toBe(true);
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await dialog.waitFor({ state: 'detached' });
  }
  expect(await setting(page, 'clinic_logo')).toBeNull();
  expect(await page.getByRole('img', { name: 'Logo e Klinikës' }).count()).toBe(0);
});

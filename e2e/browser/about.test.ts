// The About screen on the test host: its texts in both languages, and links that go to the opener
// while the page stays where it is.
import type { Page } from 'playwright-core';
import { beforeAll, expect, it } from 'vitest';
import { aboutEmailAddress, aboutProfileCaption, aboutProfileUrl } from '../../frontend/i18n/aboutBuildSettings';
import { enTranslation } from '../../frontend/i18n/en';
import { sqTranslation } from '../../frontend/i18n/sq';
import { openApp, useAppInBrowser } from './browser';

const app = useAppInBrowser();

// As the window adds it to every page: links with a new-window target or a modifier go to the opener.
beforeAll(async () => {
  const script = await (await fetch(`${app.host.url}/__test/page-link.js`)).text();
  await app.browser.context.addInitScript({ content: script });
});

async function opened(): Promise<string[]> {
  const response = await fetch(`${app.host.url}/__test/opened`);
  return ((await response.json()) as { target: string }[]).map((entry) => entry.target);
}

async function openAbout(): Promise<Page> {
  const { page } = app.browser;
  await openApp(page, app.host.url);
  await page.locator('.fui-Card').nth(5).click();
  // Home, whose card bears the screen's title, stays until About can be drawn; the top bar comes with it.
  await page.getByRole('button', { name: new RegExp(`^(${sqTranslation.nav.home}|${enTranslation.nav.home})$`) }).waitFor();
  return page;
}

const aboutTexts = (table: typeof enTranslation) => [
  table.about.title,
  table.about.subtitle,
  table.about.developer.title,
  table.about.developer.bio,
  table.about.contact.title,
  table.about.contact.description,
  table.about.contact.largerClinic,
];

async function expectTexts(page: Page, texts: string[]) {
  await page.getByText(texts[0], { exact: true }).waitFor();
  for (const text of texts) expect(await page.getByText(text, { exact: true }).count(), text).toBe(1);
  expect(await page.getByRole('link').allTextContents()).toEqual([aboutProfileCaption, aboutEmailAddress]);
}

it('shows its texts in Albanian, and in English once English is chosen; the link captions stay', async () => {
  let page = await openAbout();
  await expectTexts(page, aboutTexts(sqTranslation));
  await page.evaluate(() =>
    (window as unknown as { __dorvel: { data: { setSetting(k: string, v: string): Promise<void> } } }).__dorvel.data.setSetting(
      'language',
      'en',
    ),
  );
  page = await openAbout();
  await expectTexts(page, aboutTexts(enTranslation));
});

it('hands each link to the opener on a plain click, once, and stays on About', async () => {
  const page = await openAbout();
  await page.getByText(enTranslation.about.developer.title, { exact: true }).waitFor();
  const url = page.url();
  const before = (await opened()).length;
  await page.getByRole('link', { name: aboutProfileCaption }).click();
  await page.getByRole('link', { name: aboutEmailAddress }).click();
  await expect.poll(async () => (await opened()).slice(before)).toEqual([aboutProfileUrl, `mailto:${aboutEmailAddress}`]);
  expect(page.url()).toBe(url);
  expect(app.browser.context.pages()).toHaveLength(1);
  expect(await page.getByText(enTranslation.about.developer.title, { exact: true }).isVisible()).toBe(true);
});

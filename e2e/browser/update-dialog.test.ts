// The update dialog against a local HTTPS endpoint, in both languages; each page load is a fresh
// start with one check.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { enTranslation } from '../../frontend/i18n/en';
import { sqTranslation } from '../../frontend/i18n/sq';
import { launchBrowser, openApp, type TestBrowser } from './browser';
import { startHost, type TestHost } from './host';
import { recordedEvents, recordEventsArgs } from './recordedEvents';
import { startUpdateEndpoint, type UpdateEndpoint } from './updateEndpoint';

let endpoint: UpdateEndpoint;
let host: TestHost;
let browser: TestBrowser;

beforeAll(async () => {
  endpoint = await startUpdateEndpoint();
  host = await startHost([...endpoint.hostArgs, ...recordEventsArgs]);
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await host?.stop();
  await endpoint?.close();
});

// Starts the page afresh with `version` on offer and waits for the dialog in the stored language.
async function startOffering(version: string, title: string): Promise<Page> {
  endpoint.offer(version);
  await openApp(browser.page, host.url);
  await dialog(browser.page).getByText(title).waitFor();
  return browser.page;
}

// A major update opens as an alert dialog.
declare const window: { __dorvel: { data: { setSetting(key: string, value: string): Promise<void> } } };
const dialog = (page: Page) => page.getByRole('dialog').or(page.getByRole('alertdialog'));
const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
const clickOutside = (page: Page) => page.mouse.click(5, 5);

describe.each([
  ['Albanian', 'sq', sqTranslation],
  ['English', 'en', enTranslation],
] as const)('in %s', (_name, language, { update: texts, home }) => {
  beforeAll(async () => {
    await openApp(browser.page, host.url);
    await browser.page.evaluate((stored) => window.__dorvel.data.setSetting('language', stored), language);
  });

  it.each([
    ['its Later button', (page: Page) => button(page, texts.later).click()],
    ['Escape', (page: Page) => page.keyboard.press('Escape')],
    ['a click outside', clickOutside],
  ])('puts off an offered minor update by %s', async (_how, putOff) => {
    const page = await startOffering('1.9.0', texts.title);
    expect(await page.getByText(texts.mandatoryNote).count()).toBe(0);
    await putOff(page);
    await dialog(page).waitFor({ state: 'detached' });
    await page.getByText(home.title).waitFor();
  });

  it('holds a major update against Escape and a click outside', async () => {
    const page = await startOffering('2.0.0', texts.title);
    await page.getByText(texts.mandatoryNote).waitFor();
    expect(await button(page, texts.later).count()).toBe(0);

    await page.keyboard.press('Escape');
    await clickOutside(page);
    // Still open and answering: its primary button works.
    await button(page, texts.updateNow).click();
    await page.getByText(texts.failed).waitFor();
  });

  it('after a failure started from the keyboard, offers Retry and lets Escape close it', async () => {
    const page = await startOffering('3.0.0', texts.title);
    await button(page, texts.updateNow).focus();
    await page.keyboard.press('Enter');
    await page.getByText(texts.failed).waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.textContent)).toBe(texts.retry);
    await page.keyboard.press('Escape');
    await dialog(page).waitFor({ state: 'detached' });
  });

  it('shows a failed installation of a major update, then lets it be put off for this run', async () => {
    const page = await startOffering('3.0.0', texts.title);
    const before = (await recordedEvents(host.url)).length;
    await button(page, texts.updateNow).click();
    await page.getByText(texts.failed).waitFor();
    expect(await button(page, texts.retry).isVisible()).toBe(true);

    await button(page, texts.later).click();
    await dialog(page).waitFor({ state: 'detached' });

    await expect
      .poll(async () => (await recordedEvents(host.url)).slice(before), { timeout: 10_000 })
      .toEqual([
        { name: 'update_started', props: { version: '3.0.0', major: 1 } },
        { name: 'update_failed', props: { version: '3.0.0' } },
      ]);
    expect(await (await fetch(`${host.url}/__test/restarts`)).json()).toBe(0);
  });
});

it('sends update_available after the start events', async () => {
  await startOffering('1.9.0', enTranslation.update.title);
  await expect
    .poll(async () => (await recordedEvents(host.url)).slice(-3), { timeout: 10_000 })
    .toEqual([
      { name: 'app_started', props: {} },
      { name: 'screen_view', props: { name: 'home' } },
      { name: 'update_available', props: { version: '1.9.0' } },
    ]);
});

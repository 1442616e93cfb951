// The frame's start in the browser: the start events, the navigation events and the language at start.
import { expect, it } from 'vitest';
import { enTranslation } from '../../frontend/i18n/en';
import { sqTranslation } from '../../frontend/i18n/sq';
import type * as DataService from '../../frontend/data';
import { openApp, useAppInBrowser } from './browser';
import { recordedEvents, recordEventsArgs } from './recordedEvents';

declare const window: { __dorvel: { data: typeof DataService } };

const app = useAppInBrowser(recordEventsArgs);

// Waits until the host has received `count` events, then gives all of them.
async function eventsOnceThere(count: number) {
  await expect.poll(async () => (await recordedEvents(app.host.url)).length, { timeout: 10_000 }).toBeGreaterThanOrEqual(count);
  return recordedEvents(app.host.url);
}

it('sends the start events in order, then screen_view only from Home cards and the Home button', async () => {
  const { page } = app.browser;
  expect(await eventsOnceThere(2)).toEqual([
    { name: 'app_started', props: {} },
    { name: 'screen_view', props: { name: 'home' } },
  ]);

  await page.getByText(sqTranslation.home.schedule.title, { exact: true }).click();
  await page.getByRole('button', { name: sqTranslation.nav.home }).click();
  await page.getByText(sqTranslation.home.about.title, { exact: true }).click();

  // Events keep their order, so a missing or extra one shows in the full list.
  expect(await eventsOnceThere(5)).toEqual([
    { name: 'app_started', props: {} },
    { name: 'screen_view', props: { name: 'home' } },
    { name: 'screen_view', props: { name: 'schedule' } },
    { name: 'screen_view', props: { name: 'home' } },
    { name: 'screen_view', props: { name: 'about' } },
  ]);
});

it('stays in Albanian with no stored language and opens in English once en is stored', async () => {
  const { page } = app.browser;
  await openApp(page, app.host.url);
  await page.getByText(sqTranslation.home.title).waitFor();
  // A read started after the page's own read of the stored language.
  expect(await page.evaluate(() => window.__dorvel.data.getSetting('language'))).toBeNull();
  expect(await page.getByText(sqTranslation.home.title).isVisible()).toBe(true);

  await page.evaluate(() => window.__dorvel.data.setSetting('language', 'en'));
  await openApp(page, app.host.url);
  await page.getByText(enTranslation.home.title).waitFor();
  expect(await page.getByText(enTranslation.home.newVisit.description).isVisible()).toBe(true);
});

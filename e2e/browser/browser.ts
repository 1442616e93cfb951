// Debian's Chromium with a fresh profile for each scenario file.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type BrowserContext, type BrowserContextOptions, type Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { startHost, type TestHost } from './host';

export interface TestBrowser {
  context: BrowserContext;
  page: Page;
  close(): Promise<void>;
}

const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// `options` carries what a scenario fixes about the browser, such as its time zone and locale.
export async function launchBrowser(options: BrowserContextOptions = {}): Promise<TestBrowser> {
  const profile = await mkdtemp(join(tmpdir(), 'dorvel-e2e-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    ...options,
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
  });
  const page = context.pages()[0] ?? (await context.newPage());
  return {
    context,
    page,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Opens the test host's front end and waits until the test build has exposed its client.
export async function openApp(page: Page, hostUrl: string): Promise<void> {
  await page.goto(`${hostUrl}/`);
  await page.waitForFunction(() => (window as unknown as { __dorvel?: unknown }).__dorvel !== undefined);
}

export interface AppInBrowser {
  host: TestHost;
  browser: TestBrowser;
}

// For one scenario file: a test host started with `hostArgs` and a browser on its front end,
// filled in before the file's tests and stopped after them.
export function useAppInBrowser(hostArgs: string[] = [], browserOptions: BrowserContextOptions = {}): AppInBrowser {
  const app = {} as AppInBrowser;
  beforeAll(async () => {
    app.host = await startHost(hostArgs);
    app.browser = await launchBrowser(browserOptions);
    await openApp(app.browser.page, app.host.url);
  });
  afterAll(async () => {
    await app.browser?.close();
    await app.host?.stop();
  });
  return app;
}

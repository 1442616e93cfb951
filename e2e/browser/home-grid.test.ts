import { afterAll, beforeAll, expect, it } from 'vitest';
import { launchBrowser, openApp, type TestBrowser } from './browser';
import { startHost, type TestHost } from './host';

let host: TestHost;
let browser: TestBrowser;

beforeAll(async () => {
  host = await startHost();
  browser = await launchBrowser();
  await openApp(browser.page, host.url);
});

afterAll(async () => {
  await browser?.close();
  await host?.stop();
});

// Columns and rows as the six Home cards actually stand.
async function cardLayout(width: number) {
  const { page } = browser;
  await page.setViewportSize({ width, height: 600 });
  const boxes = await page.locator('.fui-Card').evaluateAll((cards) =>
    cards.map((card) => {
      const { left, top } = card.getBoundingClientRect();
      return { left: Math.round(left), top: Math.round(top) };
    }),
  );
  return {
    cards: boxes.length,
    columns: new Set(boxes.map((box) => box.left)).size,
    rows: new Set(boxes.map((box) => box.top)).size,
  };
}

it.each([
  [800, 2, 3],
  [1000, 3, 2],
  [760, 1, 6],
  [1600, 3, 2],
])('at a window width of %i the Home grid has %i columns', async (width, columns, rows) => {
  expect(await cardLayout(width)).toEqual({ cards: 6, columns, rows });
});

import { expect, it } from 'vitest';
import { useAppInBrowser } from './browser';

const app = useAppInBrowser();

// Columns and rows as the six Home cards actually stand.
async function cardLayout(width: number) {
  const { page } = app.browser;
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

// A pointer resting on the strip that a risen card leaves free must keep it risen: were the card
// itself the hover target, it would fall back there (and in WebKit rise and fall without end).
it('a card under the pointer rises by 4 px and stays risen at its lower edge', async () => {
  const { page } = app.browser;
  await page.setViewportSize({ width: 800, height: 600 });
  const card = page.locator('.fui-Card').first();
  const resting = (await card.boundingBox())!;
  await page.mouse.move(resting.x + resting.width / 2, resting.y + resting.height / 2);
  await expect.poll(async () => (await card.boundingBox())!.y).toBe(resting.y - 4);
  await page.mouse.move(resting.x + resting.width / 2, resting.y + resting.height - 2);
  const tops = await page.evaluate(
    () =>
      new Promise<number[]>((done) => {
        const seen: number[] = [];
        const element = document.querySelector('.fui-Card')!;
        const sample = () => {
          seen.push(element.getBoundingClientRect().top);
          if (seen.length < 30) requestAnimationFrame(sample);
          else done(seen);
        };
        requestAnimationFrame(sample);
      }),
  );
  expect(new Set(tops)).toEqual(new Set([resting.y - 4]));
  await page.mouse.move(0, 0);
});

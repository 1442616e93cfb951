// Home in the real window: the six cards in Albanian, three rows of two at the window's 800 px,
// each card opening its screen under the top bar, whose Home button returns.
import { afterAll, beforeAll, expect, it } from 'vitest';
import { cropScreenshot, startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

const cards = [
  { id: 'new-visit', title: 'Vizitë e Re', description: 'Krijo një vizitë të re për një pacient' },
  { id: 'schedule', title: 'Orari', description: 'Shiko dhe menaxho orarin e vizitave' },
  { id: 'past-visits', title: 'Vizita të Kaluara', description: 'Shiko historinë e vizitave të mëparshme' },
  { id: 'patients', title: 'Pacientët', description: 'Menaxho të dhënat e pacientëve' },
  { id: 'settings', title: 'Konfigurimet', description: 'Konfiguro parametrat e aplikacionit' },
  { id: 'about', title: 'Informacion', description: 'Rreth Dorvelës dhe zhvilluesit' },
];
const withClass = (name: string) => `contains(concat(' ', normalize-space(@class), ' '), ' ${name} ')`;
const cardPath = `//*[${withClass('fui-Card')}]`;
const homeButtonPath = "//button[normalize-space(.) = 'Ballina']";
const homeTitlePath = "//*[normalize-space(text()) = 'Sistemi i Menaxhimit të Klinikës']";

let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('home');
});

afterAll(async () => {
  await app?.driver.stop();
});

const homeCards = () =>
  waitFor('the six Home cards', async () => {
    const found = await app.session.findElements(cardPath);
    return found.length === cards.length && found;
  });

it('shows the six cards in Albanian under its title, in three rows of two', async () => {
  const found = await homeCards();
  expect(await app.session.findElements(homeTitlePath)).toHaveLength(1);
  const texts = async (card: string) => {
    const parts = await app.session.findElementsIn(card, `.//*[${withClass('fui-Text')}]`);
    return Promise.all(parts.map((part) => app.session.text(part)));
  };
  expect(await Promise.all(found.map(texts))).toEqual(cards.map(({ title, description }) => [title, description]));
  const rects = await Promise.all(found.map((card) => app.session.elementRect(card)));
  const rows = [rects.slice(0, 2), rects.slice(2, 4), rects.slice(4, 6)];
  for (const [left, right] of rows) {
    expect(right.y).toBe(left.y);
    expect(right.x).toBeGreaterThanOrEqual(left.x + left.width);
    expect(left.x).toBe(rects[0].x);
  }
  expect(rows[1][0].y).toBeGreaterThanOrEqual(rows[0][0].y + rows[0][0].height);
  expect(rows[2][0].y).toBeGreaterThanOrEqual(rows[1][0].y + rows[1][0].height);
  const full = await app.screenshot('home');
  await cropScreenshot(full, 'home-card-new-visit', rects[0]);
});

it.each(cards)('opens $id from its card and returns with the Home button', async ({ id, title }) => {
  const found = await homeCards();
  await app.session.click(found[cards.findIndex((card) => card.title === title)]);
  const [homeButton] = await waitFor('the top bar of the screen', async () => {
    const buttons = await app.session.findElements(homeButtonPath);
    return buttons.length === 1 && buttons;
  });
  // Screens draw cards of their own: Home's are known by their descriptions.
  for (const card of cards)
    expect(await app.session.findElements(`//*[normalize-space(text()) = '${card.description}']`)).toEqual([]);
  expect(await app.session.findElements(homeTitlePath)).toEqual([]);
  await app.screenshot(`screen-${id}`);
  await app.session.click(homeButton);
  await homeCards();
  expect(await app.session.findElements(homeButtonPath)).toEqual([]);
});

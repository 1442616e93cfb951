// The page's alert, confirm and prompt in the real window, answered through WebDriver's alert
// commands: each is read, closed, and the page goes on with the answer.
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('script-dialogs');
});

afterAll(async () => {
  await app?.driver.stop();
});

// Opens the dialog on the next turn, so that the script that asks for it returns first.
const open = (call: string) =>
  app.session.execute(`window.__answer = 'pending'; setTimeout(() => { window.__answer = ${call}; }, 0);`);
const shownText = () => waitFor('the dialog', () => app.session.alertText());
const answer = () =>
  waitFor('the page to go on', async () => {
    const value = await app.session.execute<unknown>('return window.__answer');
    return value !== 'pending' && { value };
  });

it('reads an alert, accepts it, and the page goes on', async () => {
  await open("(alert('Pacienti u regjistrua me sukses!'), 'after')");
  expect(await shownText()).toBe('Pacienti u regjistrua me sukses!');
  await app.session.acceptAlert();
  expect(await answer()).toEqual({ value: 'after' });
  await expect(app.session.alertText()).rejects.toThrow(/no such alert/);
  expect(await app.session.execute('return document.title')).toBe('Dorvel');
});

it.each([
  ['a dismissed confirm answers false', "confirm('Anulo?')", 'dismiss', false],
  ['an accepted confirm answers true', "confirm('Anulo?')", 'accept', true],
  ['a dismissed prompt answers null', "prompt('Emri?', 'Ana')", 'dismiss', null],
  ['an accepted prompt answers its default text', "prompt('Emri?', 'Ana')", 'accept', 'Ana'],
])('%s', async (_, call, how, expected) => {
  await open(call);
  await shownText();
  await (how === 'accept' ? app.session.acceptAlert() : app.session.dismissAlert());
  expect(await answer()).toEqual({ value: expected });
});

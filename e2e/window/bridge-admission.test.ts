// Who reaches the shell over the web process's link: the application's own page with its token,
// and not a frame inside it; a frame or a page of another origin never loads in the window.
import { readFile } from 'node:fs/promises';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

// Asks over the link as the page's invoke() does, in the window w, with the given token
// (the page's own by default); answers what the link gave, or whether there was a link at all.
const ask = `async function ask(w, token) {
  if (!w.__dorvelWire) return { wire: typeof w.__dorvelWire, token: typeof w.__dorvelIpc };
  return w.__dorvelWire.call(token ?? w.__dorvelIpc.token, 'plugin:__channel|fetch', undefined, '{"key":999}')
    .then((text) => 'answered ' + text, (text) => 'refused ' + text);
}`;
const unanswered = { wire: 'undefined', token: 'undefined' };

let app: WindowRun;
let server: Server;
let otherOrigin: string;
const asked: string[] = [];

beforeAll(async () => {
  server = createServer((request, response) => {
    asked.push(request.url ?? '');
    response.writeHead(200, { 'content-type': 'text/html' }).end('<p>other</p>');
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  otherOrigin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  app = await startWindow('bridge-admission');
});

afterAll(async () => {
  await app?.driver.stop();
  await new Promise((done) => server?.close(done));
});

it("answers the application's own page, and refuses a call without the page's token", async () => {
  expect(await app.session.executeAsync(`${ask} return ask(window);`)).toBe('refused channel payload 999 not found');
  expect(await app.session.executeAsync(`${ask} return ask(window, 'forged');`)).toBe(
    'refused command request refused: missing or wrong ipc token',
  );
});

// The window keeps to the application's origin, frames included: a page of another origin is
// refused before it loads, and the shell says so.
async function refusedToGoTo(destination: string): Promise<void> {
  const line = `dorvel: the window stays on the application; refused a navigation to ${destination}`;
  await waitFor(`the refusal of ${destination}`, async () => (await readFile(app.driver.appLog, 'utf8')).split('\n').includes(line));
}

it('does not answer a frame of the same page and origin, and never loads one of another origin', async () => {
  const frame = `const frame = (src) => new Promise((done) => {
      const element = document.createElement('iframe');
      element.src = src;
      element.addEventListener('load', () => done(element.contentWindow), { once: true });
      document.body.append(element);
    });`;
  expect(await app.session.executeAsync(`${ask} ${frame} return ask(await frame(location.origin + '/'));`)).toEqual(unanswered);

  await app.session.execute(
    `const element = document.createElement('iframe'); element.id = 'other'; element.src = arguments[0] + '/framed';
     document.body.append(element);`,
    [otherOrigin],
  );
  await refusedToGoTo(otherOrigin);
  expect(await app.session.executeAsync(`${ask} return ask(document.getElementById('other').contentWindow);`)).toEqual(
    unanswered,
  );
  expect(asked).toEqual([]);
});

it('never shows a page of another origin in the window', async () => {
  await app.session.execute('location.href = arguments[0];', [`${otherOrigin}/`]);
  await refusedToGoTo(otherOrigin);
  expect(await app.session.execute<string>('return location.origin')).toBe('dorvel://localhost');
  expect(await app.session.executeAsync(`${ask} return ask(window);`)).toBe('refused channel payload 999 not found');
  expect(asked).toEqual([]);
});

// Who reaches the shell over the web process's link: the application's own page with its token,
// and neither a frame inside it (of its origin or another) nor a page of another origin.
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

beforeAll(async () => {
  server = createServer((request, response) => {
    // Framed, this page asks for itself and tells its parent what it got.
    const framed = `<script>${ask} ask(window).then((seen) => parent.postMessage(seen, '*'));</script>`;
    response.writeHead(200, { 'content-type': 'text/html' }).end(request.url === '/framed' ? framed : '<p>other</p>');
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

it('does not answer a frame of the same page and origin, nor a frame of another origin', async () => {
  const seen = await app.session.executeAsync<unknown[]>(
    `${ask}
    const frame = (src) => new Promise((done) => {
      const element = document.createElement('iframe');
      element.src = src;
      element.addEventListener('load', () => done(element.contentWindow), { once: true });
      document.body.append(element);
    });
    const same = await ask(await frame(location.origin + '/'));
    const reported = new Promise((done) => addEventListener('message', (event) => done(event.data), { once: true }));
    await frame(arguments[0] + '/framed');
    return [same, await reported];`,
    [otherOrigin],
  );
  expect(seen).toEqual([unanswered, unanswered]);
});

it('does not answer a page of another origin in the window', async () => {
  await app.session.execute('location.href = arguments[0];', [`${otherOrigin}/`]);
  await waitFor('the other page', async () =>
    (await app.session.execute<string>('return location.origin')) === otherOrigin,
  );
  expect(await app.session.executeAsync(`${ask} return ask(window);`)).toEqual(unanswered);
});

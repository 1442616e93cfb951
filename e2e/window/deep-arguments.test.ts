// Arguments nested 60,000 deep, sent by page script on both of the window's transports: the web
// process's link and the scheme. Each is refused with the failure text, the shell lives on, and
// the next call over the same transport is answered.
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startWindow, type WindowRun } from './window';

let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('deep-arguments');
});

afterAll(async () => {
  await app?.driver.stop();
});

// The bodies are written as text: JSON.stringify gives out long before 60,000 levels.
const calls = `
  const deep = '['.repeat(60000) + ']'.repeat(60000);
  const db = 'sqlite:patients.db';
  return [
    ['plugin:sql|select', '{"db":"' + db + '","query":"SELECT $1 AS v","values":[' + deep + ']}'],
    ['plugin:aptabase|track_event', '{"name":"deep","props":{"a":' + deep + '}}'],
    ['plugin:sql|select', JSON.stringify({ db, query: 'SELECT 1 AS one', values: [] })],
    ['plugin:aptabase|track_event', '{"name":"after"}'],
  ];`;

const expected = [
  'refused invalid args for command `select`: the arguments nest deeper than 256 levels',
  'refused invalid args for command `track_event`: the arguments nest deeper than 256 levels',
  'answered [{"one":1}]',
  'answered null',
];

it('refuses them over the web process link and answers the next call', async () => {
  const answers = await app.session.executeAsync(`
    const list = (() => { ${calls} })();
    await window.__dorvel.sql.load('sqlite:patients.db');
    const token = window.__dorvelIpc.token;
    const out = [];
    for (const [command, body] of list)
      out.push(await window.__dorvelWire.call(token, command, undefined, body)
        .then((text) => 'answered ' + text, (text) => 'refused ' + text));
    return out;`);
  expect(answers).toEqual(expected);
});

it('refuses them by the scheme and answers the next call', async () => {
  const answers = await app.session.executeAsync(`
    const list = (() => { ${calls} })();
    const out = [];
    for (const [command, body] of list) {
      const response = await fetch(location.origin + '/__ipc/' + encodeURIComponent(command), {
        method: 'POST',
        headers: { 'content-type': 'application/json', 'x-dorvel-ipc': window.__dorvelIpc.token },
        body,
      });
      out.push((response.ok ? 'answered ' : 'refused ') + (await response.text()));
    }
    return out;`);
  expect(answers).toEqual(expected);
});

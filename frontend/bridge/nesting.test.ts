// The test host's transport: arguments nested past the bound are refused with the failure text,
// and the host answers the next call. The body is written as text: the page's own JSON.stringify
// would give out long before 60,000 levels.
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startHost, type TestHost } from '../../e2e/browser/host';

let host: TestHost;

beforeAll(async () => {
  host = await startHost();
});

afterAll(async () => {
  await host?.stop();
});

async function post(command: string, body: string): Promise<{ status: number; text: string }> {
  const response = await fetch(`${host.url}/__ipc/${encodeURIComponent(command)}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', 'x-dorvel-ipc': 'page' },
    body,
  });
  return { status: response.status, text: await response.text() };
}

const deep = '['.repeat(60000) + ']'.repeat(60000);
const db = 'sqlite:patients.db';

it('refuses 60,000-deep values and props, and answers the next call', async () => {
  expect(await post('plugin:sql|load', JSON.stringify({ db }))).toEqual({ status: 200, text: JSON.stringify(db) });
  const cases = [
    { command: 'plugin:sql|select', body: `{"db":"${db}","query":"SELECT $1 AS v","values":[${deep}]}` },
    { command: 'plugin:aptabase|track_event', body: `{"name":"deep","props":{"a":${deep}}}` },
  ];
  for (const { command, body } of cases) {
    const name = command.split('|')[1];
    expect(await post(command, body)).toEqual({
      status: 400,
      text: `invalid args for command \`${name}\`: the arguments nest deeper than 256 levels`,
    });
  }
  const next = await post('plugin:sql|select', JSON.stringify({ db, query: 'SELECT 1 AS one', values: [] }));
  expect(next).toEqual({ status: 200, text: '[{"one":1}]' });
  expect(await post('plugin:aptabase|track_event', '{"name":"after"}')).toEqual({ status: 200, text: 'null' });
});

import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { expect, it } from 'vitest';
import type * as SqlCalls from '../../frontend/bridge/sql';
import type { Channel as ChannelClass } from '../../frontend/bridge/channel';
import { useAppInBrowser } from './browser';

interface Exposed {
  invoke: <T>(command: string, args?: object) => Promise<T>;
  sql: typeof SqlCalls;
  Channel: typeof ChannelClass;
}
declare const window: { __dorvel: Exposed };

const app = useAppInBrowser();

// A database of its own: the application's front end opens patients.db on the same page at start,
// and its statements would share the pool's connections with these.
it('loads, executes and selects through the page client', async () => {
  const answers = await app.browser.page.evaluate(async () => {
    const { sql } = window.__dorvel;
    const db = await sql.load('sqlite:bridge.db');
    await sql.execute(db, 'CREATE TABLE t (id INTEGER PRIMARY KEY, i INTEGER, r REAL, s TEXT, n TEXT)');
    const inserted = await sql.execute(db, 'INSERT INTO t (i, r, s, n) VALUES ($1, $2, $3, $4)', [15, 36.6, '15', 15]);
    const ignored = await sql.execute(db, 'UPDATE t SET i = i WHERE id = 99');
    const rows = await sql.select(db, 'SELECT i, r, s, n, COUNT(*) AS count FROM t');
    return { db, inserted, ignored, rows };
  });
  expect(answers).toEqual({
    db: 'sqlite:bridge.db',
    inserted: { rowsAffected: 1, lastInsertId: 1 },
    ignored: { rowsAffected: 0, lastInsertId: 1 },
    rows: [{ i: 15, r: 36.6, s: '15', n: '15.0', count: 1 }],
  });
});

it('rejects with the plain failure text for a refused command and a SQL error', async () => {
  const failures = await app.browser.page.evaluate(async () => {
    const { invoke, sql } = window.__dorvel;
    const refused = await invoke('plugin:process|exit').catch((e: unknown) => e);
    const unique = await sql
      .execute('sqlite:bridge.db', 'INSERT INTO t (id) VALUES (1)')
      .catch((e: unknown) => e);
    const notLoaded = await sql.select('sqlite:other.db', 'SELECT 1').catch((e: unknown) => e);
    return { refused, unique, notLoaded };
  });
  expect(failures).toEqual({
    refused: 'Command plugin:process|exit not allowed by ACL',
    unique: 'error returned from database: (code: 1555) UNIQUE constraint failed: t.id',
    notLoaded: 'database sqlite:other.db not loaded',
  });
});

it('waits for a channel to be ready before the call that passes it', async () => {
  const answer = await app.browser.page.evaluate(async () => {
    const { invoke, Channel } = window.__dorvel;
    const onEvent = new Channel<unknown>();
    return invoke('plugin:sql|select', { db: 'sqlite:bridge.db', query: 'SELECT 1 AS one', values: [], onEvent });
  });
  expect(answer).toEqual([{ one: 1 }]);
});

it('refuses calls from a page of another origin', async () => {
  const other: Server = createServer((_, response) => {
    response.writeHead(200, { 'content-type': 'text/html' }).end('<!doctype html><title>other</title>');
  });
  await new Promise<void>((done) => other.listen(0, '127.0.0.1', done));
  const otherUrl = `http://127.0.0.1:${(other.address() as AddressInfo).port}/`;
  const page = await app.browser.context.newPage();
  try {
    await page.goto(otherUrl);
    const attempts = await page.evaluate(async (hostUrl) => {
      const url = `${hostUrl}/__ipc/${encodeURIComponent('plugin:sql|execute')}`;
      const body = JSON.stringify({ db: 'sqlite:bridge.db', query: 'INSERT INTO t (s) VALUES ($1)', values: ['intruder'] });
      const marked = await fetch(url, { method: 'POST', headers: { 'x-dorvel-ipc': 'x' }, body })
        .then((r) => `answered ${r.status}`)
        .catch(() => 'blocked');
      const unmarked = await fetch(url, { method: 'POST', mode: 'no-cors', body })
        .then((r) => r.type)
        .catch(() => 'blocked');
      return { marked, unmarked };
    }, app.host.url);
    expect(attempts.marked).toBe('blocked');
    expect(['opaque', 'blocked']).toContain(attempts.unmarked);
  } finally {
    await page.close();
    other.closeAllConnections();
    await new Promise<void>((done) => other.close(() => done()));
  }
  const intruders = await app.browser.page.evaluate(() =>
    window.__dorvel.sql.select('sqlite:bridge.db', "SELECT COUNT(*) AS n FROM t WHERE s = 'intruder'"),
  );
  expect(intruders).toEqual([{ n: 0 }]);
});

it("passes the window's gate: only the test page's token, and only from the host's own origin", async () => {
  const url = `${app.host.url}/__ipc/${encodeURIComponent('plugin:path|resolve_directory')}`;
  const temp = JSON.stringify(app.host.tempDir);
  const cases: [headers: Record<string, string>, status: number, text: string][] = [
    [{ 'x-dorvel-ipc': 'page' }, 200, temp],
    [{ 'x-dorvel-ipc': 'page', origin: app.host.url }, 200, temp],
    [{}, 400, 'command request refused: missing or wrong ipc token'],
    [{ 'x-dorvel-ipc': 'forged' }, 400, 'command request refused: missing or wrong ipc token'],
    [{ 'x-dorvel-ipc': 'page', origin: 'http://127.0.0.1:9' }, 400, 'command request refused: origin http://127.0.0.1:9 is not allowed'],
  ];
  for (const [headers, status, text] of cases) {
    const response = await fetch(url, { method: 'POST', headers, body: '{"directory":12}' });
    expect([response.status, await response.text()], JSON.stringify(headers)).toEqual([status, text]);
  }
});

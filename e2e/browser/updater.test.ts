// The page checks for an update against a local HTTPS endpoint, downloads it through a channel,
// and sends usage events that the host, standing in for the analytics service, records.
import { execFileSync } from 'node:child_process';
import { mkdtemp, mkdir, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { createServer, type Server } from 'node:https';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Channel as ChannelClass } from '../../frontend/bridge/channel';
import { launchBrowser, openApp, type TestBrowser } from './browser';
import { startHost, type TestHost } from './host';

interface Exposed {
  invoke: <T>(command: string, args?: object) => Promise<T>;
  Channel: typeof ChannelClass;
}
declare const window: { __dorvel: Exposed };

interface UpdateRecord {
  rid: number;
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
}
type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

let work: string;
let archive: Buffer;
let updates: Server;
let host: TestHost;
let browser: TestBrowser;

function run(command: string, args: string[]): void {
  execFileSync(command, args, { stdio: 'ignore' });
}

// A CA and a certificate for 127.0.0.1 from it, made for this run only.
function makeCertificates(dir: string): void {
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  run('openssl', ['req', '-x509', ...ec, '-keyout', join(dir, 'ca.key'), '-out', join(dir, 'ca.pem'), '-days', '2',
    '-subj', '/CN=Dorvel e2e CA', '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign']);
  run('openssl', ['req', ...ec, '-keyout', join(dir, 'server.key'), '-out', join(dir, 'server.csr'), '-subj', '/CN=127.0.0.1']);
  run('openssl', ['x509', '-req', '-in', join(dir, 'server.csr'), '-CA', join(dir, 'ca.pem'), '-CAkey', join(dir, 'ca.key'),
    '-CAcreateserial', '-out', join(dir, 'server.pem'), '-days', '2', '-extfile', join(dir, 'server.ext')]);
}

// The archive is signed with a key made here, not the one the host trusts.
async function makeSignedArchive(dir: string): Promise<string> {
  await mkdir(join(dir, 'app', 'dorvel'), { recursive: true });
  await writeFile(join(dir, 'app', 'dorvel', 'dorvel'), 'x'.repeat(200_000));
  run('tar', ['-czf', join(dir, 'update.tar.gz'), '-C', join(dir, 'app'), 'dorvel']);
  run('minisign', ['-G', '-W', '-f', '-p', join(dir, 'key.pub'), '-s', join(dir, 'key.sec')]);
  run('minisign', ['-S', '-s', join(dir, 'key.sec'), '-m', join(dir, 'update.tar.gz'), '-x', join(dir, 'update.sig')]);
  return (await readFile(join(dir, 'update.sig'))).toString('base64');
}

beforeAll(async () => {
  work = await mkdtemp(join(tmpdir(), 'dorvel-e2e-updater-'));
  await writeFile(join(work, 'server.ext'), 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n');
  makeCertificates(work);
  const signature = await makeSignedArchive(work);
  archive = await readFile(join(work, 'update.tar.gz'));
  await mkdir(join(work, 'installed', 'dorvel'), { recursive: true });
  await writeFile(join(work, 'installed', 'dorvel', 'dorvel'), 'installed');

  updates = createServer({ key: await readFile(join(work, 'server.key')), cert: await readFile(join(work, 'server.pem')) },
    (request, response) => {
      const base = `https://127.0.0.1:${(updates.address() as AddressInfo).port}`;
      if (request.url === '/latest.json') {
        const download = { url: `${base}/update.tar.gz`, signature };
        response.writeHead(200, { 'content-type': 'application/json' }).end(JSON.stringify({
          version: 'v9.9.9', notes: 'Test release', pub_date: '2026-12-01T10:00:00Z',
          platforms: { 'linux-x86_64': download, 'darwin-x86_64': download },
        }));
      } else if (request.url === '/update.tar.gz') {
        response.writeHead(200, { 'content-type': 'application/gzip', 'content-length': archive.length }).end(archive);
      } else {
        response.writeHead(404).end();
      }
    });
  await new Promise<void>((done) => updates.listen(0, '127.0.0.1', done));

  host = await startHost([
    '--update-endpoint', `https://127.0.0.1:${(updates.address() as AddressInfo).port}/latest.json`,
    '--ca-file', join(work, 'ca.pem'),
    '--install-dir', join(work, 'installed', 'dorvel'),
    '--analytics-host', 'self',
    '--analytics-interval', '50',
  ]);
  browser = await launchBrowser();
  await openApp(browser.page, host.url);
});

afterAll(async () => {
  await browser?.close();
  await host?.stop();
  await new Promise((done) => updates?.close(done));
  await rm(work, { recursive: true, force: true });
});

it('checks, downloads with its channel messages in order, and refuses a signature by another key', async () => {
  const outcome = await browser.page.evaluate(async () => {
    const { invoke, Channel } = window.__dorvel;
    const update = await invoke<UpdateRecord | null>('plugin:updater|check', {});
    if (!update) return { update };
    const messages: DownloadEvent[] = [];
    let finished!: () => void;
    const allDelivered = new Promise<void>((done) => (finished = done));
    const onEvent = new Channel<DownloadEvent>((message) => {
      messages.push(message);
      if (message.event === 'Finished') finished();
    });
    const failure = await invoke('plugin:updater|download_and_install', { rid: update.rid, onEvent }).then(
      () => null,
      (error: unknown) => error,
    );
    await allDelivered;
    return { update, messages, failure };
  });

  expect(outcome.update).toMatchObject({
    currentVersion: '1.8.2',
    version: '9.9.9',
    date: '2026-12-01T10:00:00Z',
    body: 'Test release',
  });
  const messages = outcome.messages!;
  expect(messages[0]).toEqual({ event: 'Started', data: { contentLength: archive.length } });
  expect(messages.at(-1)).toEqual({ event: 'Finished' });
  const progress = messages.slice(1, -1);
  expect(progress.every((message) => message.event === 'Progress')).toBe(true);
  expect(progress.reduce((sum, message) => sum + (message.event === 'Progress' ? message.data.chunkLength : 0), 0))
    .toBe(archive.length);
  expect(outcome.failure).toBe('The signature verification failed');
  expect(await readFile(join(work, 'installed', 'dorvel', 'dorvel'), 'utf8')).toBe('installed');
  expect(await readdir(join(work, 'installed'))).toEqual(['dorvel']);
});

it('answers track_event at once and the host receives the event', async () => {
  const answer = await browser.page.evaluate(() =>
    window.__dorvel.invoke('plugin:aptabase|track_event', { name: 'screen_view', props: { name: 'settings' } }),
  );
  expect(answer).toBeNull();
  await expect
    .poll(async () => {
      const events = (await (await fetch(`${host.url}/__test/events`)).json()) as { eventName: string; props: { name?: string } }[];
      // The page's own start events arrive too; this one names a screen the start never shows.
      return events.filter((event) => event.eventName === 'screen_view' && event.props.name === 'settings');
    }, { timeout: 10_000 })
    .toEqual([expect.objectContaining({ props: { name: 'settings' } })]);
});

// The page checks for an update against a local HTTPS endpoint, downloads it through a channel,
// and sends usage events that the host, standing in for the analytics service, records.
import { readFile, readdir } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Channel as ChannelClass } from '../../frontend/bridge/channel';
import { launchBrowser, openApp, type TestBrowser } from './browser';
import { startHost, type TestHost } from './host';
import { startUpdateEndpoint, type UpdateEndpoint } from './updateEndpoint';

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

let endpoint: UpdateEndpoint;
let host: TestHost;
let browser: TestBrowser;

beforeAll(async () => {
  endpoint = await startUpdateEndpoint();
  // A leading "v" is not part of the version.
  endpoint.offer('v9.9.9');
  host = await startHost([...endpoint.hostArgs, '--analytics-host', 'self', '--analytics-interval', '50']);
  browser = await launchBrowser();
  await openApp(browser.page, host.url);
});

afterAll(async () => {
  await browser?.close();
  await host?.stop();
  await endpoint?.close();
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
  expect(messages[0]).toEqual({ event: 'Started', data: { contentLength: endpoint.archiveLength } });
  expect(messages.at(-1)).toEqual({ event: 'Finished' });
  const progress = messages.slice(1, -1);
  expect(progress.every((message) => message.event === 'Progress')).toBe(true);
  expect(progress.reduce((sum, message) => sum + (message.event === 'Progress' ? message.data.chunkLength : 0), 0))
    .toBe(endpoint.archiveLength);
  expect(outcome.failure).toBe('The signature verification failed');
  expect(await readFile(join(endpoint.installDir, 'dorvel'), 'utf8')).toBe('installed');
  expect(await readdir(dirname(endpoint.installDir))).toEqual(['dorvel']);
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

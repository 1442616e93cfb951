import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { Channel, deliverChannelMessage } from './channel';
import { setInvokeBase } from './invoke';

let server: Server;
const parked = new Map<number, unknown>([[41, { big: 'payload' }]]);

beforeAll(async () => {
  server = createServer((request, response) => {
    let body = '';
    request.on('data', (chunk) => (body += chunk));
    request.on('end', () => {
      const { key } = JSON.parse(body) as { key: number };
      response.end(JSON.stringify(parked.get(key)));
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  setInvokeBase(`http://127.0.0.1:${(server.address() as AddressInfo).port}`);
});

afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));

function collector() {
  const received: unknown[] = [];
  let wake = () => {};
  const channel = new Channel<unknown>((message) => {
    received.push(message);
    wake();
  });
  const until = (count: number) =>
    new Promise<unknown[]>((resolve) => {
      wake = () => received.length >= count && resolve(received);
      wake();
    });
  return { channel, until };
}

it('serialises as the channel argument form', () => {
  const { channel } = collector();
  expect(JSON.stringify({ onEvent: channel })).toBe(`{"onEvent":"__DORVEL_CHANNEL__:${channel.id}"}`);
});

it('hands messages over in seq order, holding back early ones and fetched payloads in place', async () => {
  const { channel, until } = collector();
  deliverChannelMessage(channel.id, 2, null, 41);
  deliverChannelMessage(channel.id, 3, 'fourth', null);
  deliverChannelMessage(channel.id, 1, 'second', null);
  deliverChannelMessage(channel.id, 1, 'duplicate', null);
  deliverChannelMessage(channel.id, 0, 'first', null);
  expect(await until(4)).toEqual(['first', 'second', { big: 'payload' }, 'fourth']);
});

it('keeps channels apart', async () => {
  const a = collector();
  const b = collector();
  deliverChannelMessage(b.channel.id, 0, 'for b', null);
  deliverChannelMessage(a.channel.id, 0, 'for a', null);
  expect(await a.until(1)).toEqual(['for a']);
  expect(await b.until(1)).toEqual(['for b']);
});

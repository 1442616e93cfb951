import { createServer, type IncomingMessage, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { invoke, setInvokeBase } from './invoke';
import { execute, select } from './sql';

interface Seen {
  url: string;
  marker: string | undefined;
  contentType: string | undefined;
  path: string | undefined;
  body: Buffer;
}

const seen: Seen[] = [];
let server: Server;

async function bodyOf(request: IncomingMessage): Promise<Buffer> {
  const chunks: Buffer[] = [];
  for await (const chunk of request) chunks.push(chunk as Buffer);
  return Buffer.concat(chunks);
}

beforeAll(async () => {
  server = createServer(async (request, response) => {
    const body = await bodyOf(request);
    seen.push({
      url: request.url ?? '',
      marker: request.headers['x-dorvel-ipc'] as string | undefined,
      contentType: request.headers['content-type'],
      path: request.headers['path'] as string | undefined,
      body,
    });
    const command = decodeURIComponent((request.url ?? '').replace('/__ipc/', ''));
    if (command === 'plugin:sql|execute') return response.end(JSON.stringify([1, 7]));
    if (command === 'plugin:sql|select') return response.end(JSON.stringify([{ z: 1, a: null }]));
    if (command === 'plugin:fs|write_file') return response.end('null');
    response.writeHead(400, { 'content-type': 'text/plain' }).end(`Command ${command} not allowed by ACL`);
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  setInvokeBase(`http://127.0.0.1:${(server.address() as AddressInfo).port}/`);
});

afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));

describe('invoke', () => {
  it('posts JSON arguments to the percent-encoded command with the marker header', async () => {
    const answer = await execute('sqlite:patients.db', 'INSERT INTO t VALUES ($1)', ['x']);
    expect(answer).toEqual({ rowsAffected: 1, lastInsertId: 7 });
    const call = seen.at(-1)!;
    expect(call.url).toBe('/__ipc/plugin%3Asql%7Cexecute');
    expect(call.marker).toBeTruthy();
    expect(JSON.parse(call.body.toString())).toEqual({
      db: 'sqlite:patients.db',
      query: 'INSERT INTO t VALUES ($1)',
      values: ['x'],
    });
    expect(await select('sqlite:patients.db', 'SELECT 1')).toEqual([{ z: 1, a: null }]);
  });

  it('sends bytes as the raw body with the given headers', async () => {
    const bytes = new Uint8Array([0, 1, 254, 255]);
    expect(await invoke('plugin:fs|write_file', bytes, { path: '%2Ftmp%2Fa.html' })).toBeNull();
    const call = seen.at(-1)!;
    expect([...call.body]).toEqual([0, 1, 254, 255]);
    expect(call.path).toBe('%2Ftmp%2Fa.html');
    expect(call.contentType).toBe('application/octet-stream');
  });

  it('rejects with the failure text itself, a string', async () => {
    const failure = await invoke('plugin:process|exit').catch((e: unknown) => e);
    expect(failure).toBe('Command plugin:process|exit not allowed by ACL');
  });

  it('rejects with a string when the shell cannot be reached', async () => {
    setInvokeBase('http://127.0.0.1:1');
    try {
      const failure = await invoke('plugin:sql|load', { db: 'x' }).catch((e: unknown) => e);
      expect(typeof failure).toBe('string');
    } finally {
      setInvokeBase(`http://127.0.0.1:${(server.address() as AddressInfo).port}`);
    }
  });
});

describe('invoke in the window', () => {
  // Stands in for the web process's link: answers each call later, the last call first.
  const calls: { token: string; command: string; headers: unknown; body: string | Uint8Array }[] = [];
  const answers: (() => void)[] = [];
  const wire = {
    call(token: string, command: string, headers: unknown, body: string | Uint8Array): Promise<string> {
      calls.push({ token, command, headers, body });
      return new Promise((resolve, reject) => {
        answers.unshift(() => {
          if (command === 'plugin:sql|select') resolve(JSON.stringify([{ q: JSON.parse(body as string).query }]));
          else if (command === 'plugin:fs|write_file') resolve('null');
          else if (command === 'plugin:sql|load') reject(new Error('the shell has closed the command connection'));
          else reject(`Command ${command} not allowed by ACL`);
        });
      });
    },
  };

  beforeAll(() => vi.stubGlobal('window', { __dorvelIpc: { token: 'secret' }, __dorvelWire: wire }));
  afterAll(() => vi.unstubAllGlobals());

  it('sends every call with the token over the link and settles each from its own answer', async () => {
    const requests = seen.length;
    const first = select('sqlite:patients.db', 'SELECT 1');
    const second = select('sqlite:patients.db', 'SELECT 2');
    const bytes = new Uint8Array([0, 255]);
    const written = invoke('plugin:fs|write_file', bytes, { path: '%2Ftmp%2Fb' });
    const refused = invoke('plugin:process|exit').catch((e: unknown) => e);
    const gone = invoke('plugin:sql|load', { db: 'x' }).catch((e: unknown) => e);
    await vi.waitFor(() => expect(answers).toHaveLength(5));
    for (const answer of answers.splice(0)) answer();
    expect(await first).toEqual([{ q: 'SELECT 1' }]);
    expect(await second).toEqual([{ q: 'SELECT 2' }]);
    expect(await written).toBeNull();
    expect(await refused).toBe('Command plugin:process|exit not allowed by ACL');
    expect(await gone).toBe('the shell has closed the command connection');
    expect(calls[0]).toEqual({
      token: 'secret',
      command: 'plugin:sql|select',
      headers: undefined,
      body: '{"db":"sqlite:patients.db","query":"SELECT 1","values":[]}',
    });
    expect(calls[2]).toEqual({ token: 'secret', command: 'plugin:fs|write_file', headers: { path: '%2Ftmp%2Fb' }, body: bytes });
    expect(seen).toHaveLength(requests);
  });
});

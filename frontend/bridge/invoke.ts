// The page's one way to the shell, answered by JSON or a failure text: POST
// <origin>/__ipc/<command>. In the window a call goes over the web process's own link to the
// shell instead, which is quicker, raw bytes (a file write) too.
import type { Wire } from './wire';

declare global {
  interface Window {
    // Put into the top frame by the window; absent in the test host.
    __dorvelIpc?: { token: string };
    // Put into the top frame by the window's web process (wire.js), which reaches the shell by a
    // socket of its own.
    __dorvelWire?: Wire;
  }
}

const MARKER_HEADER = 'x-dorvel-ipc';
// The token the test host takes where the window has given the page none.
const TEST_HOST_MARKER = 'page';

// Arguments carrying this symbol (channels) must be ready before the call goes out.
export const readyBeforeCall = Symbol('dorvel.readyBeforeCall');

type Ready = { [readyBeforeCall]: () => Promise<void> };

let base: string | undefined;

// Node tests and tools have no page origin: they name the shell's base URL.
export function setInvokeBase(url: string | undefined): void {
  base = url?.replace(/\/+$/, '');
}

export function invokeBase(): string {
  return base ?? globalThis.location.origin;
}

function markerValue(): string {
  return (typeof window === 'undefined' ? undefined : window.__dorvelIpc?.token) ?? TEST_HOST_MARKER;
}

function pendingReadiness(args: object): Promise<void>[] {
  const waits: Promise<void>[] = [];
  for (const value of Object.values(args)) {
    if (value !== null && typeof value === 'object' && readyBeforeCall in value)
      waits.push((value as Ready)[readyBeforeCall]());
  }
  return waits;
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

let lastCallAt = 0;

// When a call last went out or was answered (performance.now()): work that should wait until the
// page is idle waits for a stretch without calls.
export function lastCallActivity(): number {
  return lastCallAt;
}

// Resolves with the command's answer; rejects with the failure's text itself, a string.
export async function invoke<T>(
  command: string,
  args?: object | Uint8Array,
  headers?: Record<string, string>,
): Promise<T> {
  lastCallAt = performance.now();
  try {
    return await send<T>(command, args, headers);
  } finally {
    lastCallAt = performance.now();
  }
}

async function send<T>(command: string, args?: object | Uint8Array, headers?: Record<string, string>): Promise<T> {
  const raw = args instanceof Uint8Array;
  if (args && !raw) {
    const waits = pendingReadiness(args);
    if (waits.length > 0) await Promise.all(waits);
  }
  const wire = typeof window === 'undefined' ? undefined : window.__dorvelWire;
  if (wire && window.__dorvelIpc) {
    const body = raw ? (args as Uint8Array) : JSON.stringify(args ?? {});
    let text: string;
    try {
      text = await wire.call(window.__dorvelIpc.token, command, headers, body);
    } catch (error) {
      throw messageOf(error);
    }
    return JSON.parse(text) as T;
  }
  let response: Response;
  try {
    response = await fetch(`${invokeBase()}/__ipc/${encodeURIComponent(command)}`, {
      method: 'POST',
      headers: {
        ...headers,
        'content-type': raw ? 'application/octet-stream' : 'application/json',
        [MARKER_HEADER]: markerValue(),
      },
      body: raw ? (args as Uint8Array<ArrayBuffer>) : JSON.stringify(args ?? {}),
    });
  } catch (error) {
    throw messageOf(error);
  }
  const text = await response.text().catch(messageOf);
  if (!response.ok) throw text;
  return JSON.parse(text) as T;
}

// The page's one way to the shell, answered by JSON or a failure text: POST
// <origin>/__ipc/<command>. In the window a call with JSON arguments goes as a script message
// with a reply instead, which is quicker; raw bytes (a file write) stay a POST there too.

declare global {
  interface Window {
    // Put into the top frame by the window, together with the relay of its command messages;
    // absent in the test host.
    __dorvelIpc?: { token: string };
  }
}

const MARKER_HEADER = 'x-dorvel-ipc';
// The test host accepts any marker value; the window checks its token.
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

// The window's relay answers "dorvel-call" events with "dorvel-answer" events (see the shell's
// message transport for the form of both).
const waiting = new Map<number, { resolve: (text: string) => void; reject: (text: string) => void }>();
let lastCall = 0;

function hearAnswer(event: Event): void {
  const detail = (event as CustomEvent<unknown>).detail;
  if (typeof detail !== 'string') return;
  const end = detail.indexOf('\n');
  const id = Number(detail.slice(0, end));
  const call = waiting.get(id);
  if (!call) return;
  waiting.delete(id);
  const text = detail.slice(end + 2);
  if (detail[end + 1] === '1') call.resolve(text);
  else call.reject(text);
}

function overMessage(command: string, body: string): Promise<string> {
  if (lastCall === 0) window.addEventListener('dorvel-answer', hearAnswer);
  const id = ++lastCall;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    window.dispatchEvent(new CustomEvent('dorvel-call', { detail: `${id}\n${command}\n${body}` }));
  });
}

// Resolves with the command's answer; rejects with the failure's text itself, a string.
export async function invoke<T>(
  command: string,
  args?: object | Uint8Array,
  headers?: Record<string, string>,
): Promise<T> {
  const raw = args instanceof Uint8Array;
  if (args && !raw) {
    const waits = pendingReadiness(args);
    if (waits.length > 0) await Promise.all(waits);
  }
  if (!raw && typeof window !== 'undefined' && window.__dorvelIpc)
    return JSON.parse(await overMessage(command, JSON.stringify(args ?? {}))) as T;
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

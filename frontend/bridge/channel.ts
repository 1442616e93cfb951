// Channels: a value the page passes to a command, through which the shell sends messages back.
import { invoke, invokeBase, readyBeforeCall } from './invoke';

const CHANNEL_PREFIX = '__DORVEL_CHANNEL__:';
const FETCH_COMMAND = 'plugin:__channel|fetch';

declare global {
  interface Window {
    __dorvelChannel?: typeof deliverChannelMessage;
  }
}

const channels = new Map<number, Channel<unknown>>();

function freshId(): number {
  let id: number;
  do id = crypto.getRandomValues(new Uint32Array(1))[0];
  while (channels.has(id));
  return id;
}

export class Channel<T> {
  readonly id = freshId();
  onmessage: (message: T) => void;
  private nextSeq = 0;
  private readonly early = new Map<number, Promise<T>>();
  private handedOver: Promise<void> = Promise.resolve();
  private connection?: Promise<void>;

  constructor(onmessage: (message: T) => void = () => {}) {
    this.onmessage = onmessage;
    channels.set(this.id, this as Channel<unknown>);
  }

  toJSON(): string {
    return `${CHANNEL_PREFIX}${this.id}`;
  }

  // invoke() waits for this before it sends the call that passes the channel.
  [readyBeforeCall](): Promise<void> {
    this.connection ??= connect(this.id);
    return this.connection;
  }

  // Hands messages over strictly in seq order; a fetched payload keeps its place.
  receive(seq: number, payload: unknown, fetchKey: number | null): void {
    if (seq < this.nextSeq || this.early.has(seq)) return;
    this.early.set(
      seq,
      fetchKey == null ? Promise.resolve(payload as T) : invoke<T>(FETCH_COMMAND, { key: fetchKey }),
    );
    for (let message = this.early.get(this.nextSeq); message; message = this.early.get(this.nextSeq)) {
      this.early.delete(this.nextSeq++);
      this.handedOver = this.handedOver
        .then(() => message)
        .then((value) => this.onmessage(value))
        .catch((error: unknown) => console.error('channel message dropped:', error));
    }
  }
}

// In the window the shell evaluates window.__dorvelChannel(id, seq, payload, fetchKey).
export function deliverChannelMessage(id: number, seq: number, payload: unknown, fetchKey: number | null): void {
  channels.get(id)?.receive(seq, payload, fetchKey);
}

if (typeof window !== 'undefined') window.__dorvelChannel = deliverChannelMessage;

function inWindow(): boolean {
  return typeof window !== 'undefined' && window.__dorvelIpc !== undefined;
}

// The test host pushes channel messages as server-sent events; ready once the stream is open.
async function connect(id: number): Promise<void> {
  if (inWindow()) return;
  const response = await fetch(`${invokeBase()}/__test/channel/${id}`);
  if (!response.ok || !response.body) throw `channel stream ${id} failed: ${response.status}`;
  void readEvents(response.body, (event) => deliverChannelMessage(id, event.seq, event.payload, event.fetchKey));
}

interface StreamEvent {
  seq: number;
  payload: unknown;
  fetchKey: number | null;
}

async function readEvents(body: ReadableStream<Uint8Array>, onEvent: (event: StreamEvent) => void) {
  const decoder = new TextDecoder();
  let buffered = '';
  try {
    for await (const chunk of body as unknown as AsyncIterable<Uint8Array>) {
      buffered += decoder.decode(chunk, { stream: true });
      let end: number;
      while ((end = buffered.indexOf('\n\n')) >= 0) {
        const block = buffered.slice(0, end);
        buffered = buffered.slice(end + 2);
        const data = block
          .split('\n')
          .filter((line) => line.startsWith('data: '))
          .map((line) => line.slice(6))
          .join('\n');
        if (data) onEvent(JSON.parse(data) as StreamEvent);
      }
    }
  } catch {
    // The host went away; nothing more will arrive on this channel.
  }
}

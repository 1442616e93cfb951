// The document worker: lays out and renders PDFs off the page's thread. One request at a time, in
// the order sent; each answer carries its request's id and the bytes, or the failure's message.
import { i18n, switchLanguage } from '../i18n/setup';
import { drawDocument } from './drawDocument';
import type { DocumentRequest } from './documentRequest';

export interface WorkerRequest {
  id: number;
  request: DocumentRequest;
}

export type WorkerAnswer = { id: number; bytes: Uint8Array<ArrayBuffer> } | { id: number; error: string };

let queue: Promise<void> = Promise.resolve();

async function answer({ id, request }: WorkerRequest): Promise<WorkerAnswer> {
  try {
    if (i18n.language !== request.language) await switchLanguage(request.language);
    return { id, bytes: await drawDocument(request) };
  } catch (failure) {
    return { id, error: failure instanceof Error ? `${failure.message}\n${failure.stack ?? ''}` : String(failure) };
  }
}

self.onmessage = (event: MessageEvent<WorkerRequest>) => {
  queue = queue.then(async () => {
    const reply = await answer(event.data);
    self.postMessage(reply, { transfer: 'bytes' in reply ? [reply.bytes.buffer] : [] });
  });
};

// The instance the text tables are set up on; this module needs only its current language.
import i18next from 'i18next';
import { loadClinicProfile } from '../data';
import { toDateKey } from '../shared/dateDigits';
import { drawDocument } from './drawDocument';
import type { DocumentInputs, DocumentRequest } from './documentRequest';
import { throwawayDocuments } from './throwawayDocuments';
import type { WorkerAnswer, WorkerRequest } from './documentWorker';

// Laying out this many characters of the user's text grows the worker's heap by hundreds of MB,
// which the engine keeps after the document: the worker is ended once it has nothing left to do,
// and the next document starts a new one.
export const LARGE_DOCUMENT_TEXT = 200_000;
// A document the worker has not made by then is given up, rather than leave its button busy for
// many minutes: the worker is ended with the documents it holds, each failing with this message.
export const DOCUMENT_TIME_LIMIT_MS = 120_000;

interface Pending {
  request: DocumentRequest;
  large: boolean;
  done: (bytes: Uint8Array<ArrayBuffer>) => void;
  failed: (error: Error) => void;
  limit: ReturnType<typeof setTimeout>;
}

// undefined: none running, one starts with the next document; null: none to be had here, the page
// draws the documents itself.
let worker: Worker | null | undefined;
const pending = new Map<number, Pending>();
let lastId = 0;
// The running worker has laid out a large document and is ended once it is idle.
let retiring = false;

// Ends the running worker; the documents it held are the caller's.
function endWorker(next: null | undefined): Pending[] {
  worker?.terminate();
  worker = next;
  retiring = false;
  const left = [...pending.values()];
  pending.clear();
  for (const { limit } of left) clearTimeout(limit);
  return left;
}

// A worker that cannot start (its script not loaded or not run) leaves its documents to the page.
function giveUpWorker(reason: unknown): void {
  console.warn('[documents] drawn on the page, the worker failed:', reason);
  for (const { request, done, failed } of endWorker(null)) drawDocument(request).then(done, failed);
}

function timedOut(): void {
  const error = new Error(`The document was not made within ${DOCUMENT_TIME_LIMIT_MS / 1000} s and was given up.`);
  for (const { failed } of endWorker(undefined)) failed(error);
}

// The characters of the user's text in a document's inputs, the clinic's images left out; counted
// in place, as a megabyte's note would be copied to be measured.
function textSize(value: unknown): number {
  if (typeof value === 'string') return value.length;
  if (value === null || typeof value !== 'object') return 0;
  return Object.entries(value).reduce((sum, [key, item]) => sum + (key === 'clinic' ? 0 : textSize(item)), 0);
}

function answered({ data }: MessageEvent<WorkerAnswer>): void {
  const waiting = pending.get(data.id);
  if (!waiting) return;
  pending.delete(data.id);
  clearTimeout(waiting.limit);
  retiring ||= waiting.large;
  if (retiring && pending.size === 0) endWorker(undefined);
  if ('bytes' in data) waiting.done(data.bytes);
  else waiting.failed(new Error(data.error));
}

function startWorker(): Worker | null {
  if (worker !== undefined) return worker;
  if (typeof Worker === 'undefined') return (worker = null);
  try {
    worker = new Worker(new URL('./documentWorker.ts', import.meta.url), { type: 'module', name: 'documents' });
  } catch (error) {
    giveUpWorker(error);
    return null;
  }
  worker.onmessage = answered;
  worker.onerror = (event) => giveUpWorker(event.message || 'the worker script did not run');
  return worker;
}

function madeInWorker(request: DocumentRequest, large: boolean): Promise<Uint8Array<ArrayBuffer>> {
  const target = startWorker();
  if (!target) return drawDocument(request);
  return new Promise((done, failed) => {
    const id = ++lastId;
    pending.set(id, { request, large, done, failed, limit: setTimeout(timedOut, DOCUMENT_TIME_LIMIT_MS) });
    try {
      target.postMessage({ id, request } satisfies WorkerRequest);
    } catch {
      // Inputs the worker cannot be sent are drawn here.
      clearTimeout(pending.get(id)?.limit);
      pending.delete(id);
      drawDocument(request).then(done, failed);
    }
  });
}

// The last document asked for or made ahead, unless large. Documents print the day they are made
// on, so the day is part of what a request must match.
let last: { key: string; bytes: Promise<Uint8Array<ArrayBuffer>> } | undefined;

function requestOf(inputs: DocumentInputs): DocumentRequest {
  return { ...inputs, language: i18next.language };
}

function isLarge(inputs: DocumentInputs): boolean {
  return textSize(inputs) > LARGE_DOCUMENT_TEXT;
}

// The PDF bytes of a document, laid out and rendered in the document worker, or on the page where
// there is none; its labels are in the language the screens show now. A request equal to the last
// one is answered with the same bytes, made or still being made; a large one is neither kept nor
// compared.
export function documentPdf(inputs: DocumentInputs): Promise<Uint8Array<ArrayBuffer>> {
  const request = requestOf(inputs);
  if (isLarge(request)) return madeInWorker(request, true);
  const key = `${toDateKey(new Date())} ${JSON.stringify(request)}`;
  if (last?.key === key) return last.bytes;
  const bytes = madeInWorker(request, false);
  const made = { key, bytes };
  last = made;
  bytes.catch(() => {
    if (last === made) last = undefined;
  });
  return bytes;
}

// Makes ahead the document a screen's next click most likely asks for. A large one is left to its
// click: its layout takes seconds and hundreds of MB.
export function prepareDocument(inputs: DocumentInputs): void {
  if (isLarge(inputs)) return;
  documentPdf(inputs).catch((error: unknown) => console.warn('[documents] not made ahead:', error));
}

// For a screen that made a document ahead and is left: its bytes are let go.
export function forgetLastDocument(): void {
  last = undefined;
}

let prepared: Promise<unknown> | undefined;

// Starts the worker and lays out a throwaway document of each kind in it, once. They are never
// asked for, so they do not take the place of the last document.
export function prepareDocuments(): Promise<unknown> {
  const throwaway = (inputs: DocumentInputs) => madeInWorker(requestOf(inputs), false);
  prepared ??= loadClinicProfile().then((clinic) => Promise.all(throwawayDocuments(clinic).map(throwaway))).catch((error: unknown) => {
    prepared = undefined;
    throw error;
  });
  return prepared;
}

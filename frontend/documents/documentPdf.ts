// The instance the text tables are set up on; this module needs only its current language.
import i18next from 'i18next';
import { loadClinicProfile } from '../data';
import { drawDocument } from './drawDocument';
import type { DocumentInputs, DocumentRequest } from './documentRequest';
import { throwawayDocuments } from './throwawayDocuments';
import type { WorkerAnswer, WorkerRequest } from './documentWorker';

interface Pending {
  request: DocumentRequest;
  done: (bytes: Uint8Array<ArrayBuffer>) => void;
  failed: (error: Error) => void;
}

// undefined: not started yet; null: none to be had here, the page draws the documents itself.
let worker: Worker | null | undefined;
const pending = new Map<number, Pending>();
let lastId = 0;

// A worker that cannot start (its script not loaded or not run) leaves its documents to the page.
function giveUpWorker(reason: unknown): void {
  console.warn('[documents] drawn on the page, the worker failed:', reason);
  worker?.terminate();
  worker = null;
  const left = [...pending.values()];
  pending.clear();
  for (const { request, done, failed } of left) drawDocument(request).then(done, failed);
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
  worker.onmessage = ({ data }: MessageEvent<WorkerAnswer>) => {
    const waiting = pending.get(data.id);
    pending.delete(data.id);
    if (!waiting) return;
    if ('bytes' in data) waiting.done(data.bytes);
    else waiting.failed(new Error(data.error));
  };
  worker.onerror = (event) => giveUpWorker(event.message || 'the worker script did not run');
  return worker;
}

// The PDF bytes of a document, laid out and rendered in the document worker, or on the page where
// there is none; its labels are in the language the screens show now.
export function documentPdf(inputs: DocumentInputs): Promise<Uint8Array<ArrayBuffer>> {
  const request: DocumentRequest = { ...inputs, language: i18next.language };
  const target = startWorker();
  if (!target) return drawDocument(request);
  return new Promise((done, failed) => {
    const id = ++lastId;
    pending.set(id, { request, done, failed });
    try {
      target.postMessage({ id, request } satisfies WorkerRequest);
    } catch {
      // Inputs the worker cannot be sent are drawn here.
      pending.delete(id);
      drawDocument(request).then(done, failed);
    }
  });
}

let prepared: Promise<unknown> | undefined;

// Starts the worker and lays out a throwaway document of each kind in it, once.
export function prepareDocuments(): Promise<unknown> {
  prepared ??= loadClinicProfile().then((clinic) => Promise.all(throwawayDocuments(clinic).map(documentPdf))).catch((error: unknown) => {
    prepared = undefined;
    throw error;
  });
  return prepared;
}

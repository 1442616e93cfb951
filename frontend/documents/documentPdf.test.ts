import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ClinicProfile, Patient } from '../data';
import { throwawaySnapshot } from './throwawayDocuments';
import type { WorkerRequest } from './documentWorker';

const clinic: ClinicProfile = { logo: null, signature: null };
const encounter = { kind: 'encounter', snapshot: throwawaySnapshot, clinic } as const;

// Stands in for the engine's Worker: `behave` says what this one does with a request.
function fakeWorker(behave: (worker: FakeWorker, message: WorkerRequest) => void) {
  return class {
    onmessage: ((event: { data: unknown }) => void) | null = null;
    onerror: ((event: { message: string }) => void) | null = null;
    terminate = vi.fn();
    postMessage(message: WorkerRequest) {
      queueMicrotask(() => behave(this as unknown as FakeWorker, message));
    }
  };
}
interface FakeWorker {
  onmessage: (event: { data: unknown }) => void;
  onerror: (event: { message: string }) => void;
  terminate: () => void;
}

async function freshDocumentPdf() {
  vi.resetModules();
  return (await import('./documentPdf')).documentPdf;
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('documentPdf', () => {
  it.each([
    ['no worker can be made here', undefined],
    ['the worker cannot be constructed', class { constructor() { throw new Error('refused'); } }],
    ['the worker script fails to run', fakeWorker((worker) => worker.onerror({ message: 'no script' }))],
  ])('draws the document on the page when %s', async (_, worker) => {
    vi.stubGlobal('Worker', worker);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const bytes = await (await freshDocumentPdf())(encounter);
    expect(new TextDecoder('latin1').decode(bytes.subarray(0, 5))).toBe('%PDF-');
  });

  it("sends the screens' language and answers the worker's bytes per request, or its failure", async () => {
    const sent: WorkerRequest[] = [];
    vi.stubGlobal('Worker', fakeWorker((worker, message) => {
      sent.push(message);
      const { id, request } = message;
      worker.onmessage({ data: request.kind === 'history' ? { id, error: 'too long' } : { id, bytes: new Uint8Array([id]) } });
    }));
    const documentPdf = await freshDocumentPdf();
    const { default: i18next } = await import('i18next');
    await i18next.init({ lng: 'en', resources: {} });
    const history = { kind: 'history' as const, patient: {} as Patient, encounters: [], clinic };
    const [first, failed, second] = await Promise.allSettled([documentPdf(encounter), documentPdf(history), documentPdf(encounter)]);
    expect(sent.map(({ request }) => request.language)).toEqual(['en', 'en', 'en']);
    expect(first).toEqual({ status: 'fulfilled', value: new Uint8Array([1]) });
    expect(failed).toMatchObject({ status: 'rejected', reason: new Error('too long') });
    expect(second).toEqual({ status: 'fulfilled', value: new Uint8Array([3]) });
  });
});

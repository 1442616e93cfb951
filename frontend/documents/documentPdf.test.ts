import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ClinicProfile, Patient } from '../data';
import { throwawaySnapshot } from './throwawayDocuments';
import type { WorkerRequest } from './documentWorker';

const clinic: ClinicProfile = { logo: null, signature: null };
const encounter = { kind: 'encounter', snapshot: throwawaySnapshot, clinic } as const;
// Another encounter's document, so that it is made and not answered as the last one was.
const other = (plan: string) => ({ ...encounter, snapshot: { ...throwawaySnapshot, plan } });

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

// Stubs the engine's Worker with one that does `behave`, and answers the workers made since.
function stubWorkers(behave: (worker: FakeWorker, message: WorkerRequest) => void): FakeWorker[] {
  const made: FakeWorker[] = [];
  const Fake = fakeWorker(behave);
  vi.stubGlobal('Worker', class extends Fake {
    constructor() {
      super();
      made.push(this as unknown as FakeWorker);
    }
  });
  return made;
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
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
    const [first, failed, second] = await Promise.allSettled([documentPdf(encounter), documentPdf(history), documentPdf(other('b'))]);
    expect(sent.map(({ request }) => request.language)).toEqual(['en', 'en', 'en']);
    expect(first).toEqual({ status: 'fulfilled', value: new Uint8Array([1]) });
    expect(failed).toMatchObject({ status: 'rejected', reason: new Error('too long') });
    expect(second).toEqual({ status: 'fulfilled', value: new Uint8Array([3]) });
  });

  it('ends the worker once a large document is made, and starts a new one for the next', async () => {
    const made = stubWorkers((worker, { id }) => worker.onmessage({ data: { id, bytes: new Uint8Array([id]) } }));
    const documentPdf = await freshDocumentPdf();
    const { LARGE_DOCUMENT_TEXT } = await import('./documentPdf');
    const large = { ...encounter, snapshot: { ...throwawaySnapshot, subjective: 'a'.repeat(LARGE_DOCUMENT_TEXT) } };
    await documentPdf(encounter);
    await documentPdf(other('b'));
    expect(made).toHaveLength(1);
    expect(await documentPdf(large)).toEqual(new Uint8Array([3]));
    expect(made[0].terminate).toHaveBeenCalledOnce();
    expect(await documentPdf(encounter)).toEqual(new Uint8Array([4]));
    expect(made).toHaveLength(2);
    expect(made[1].terminate).not.toHaveBeenCalled();
  });

  it('gives up a document not made in time, with the documents behind it, and starts afresh', async () => {
    vi.useFakeTimers();
    let answering = false;
    const made = stubWorkers((worker, { id }) => {
      if (answering) worker.onmessage({ data: { id, bytes: new Uint8Array([id]) } });
    });
    const documentPdf = await freshDocumentPdf();
    const { DOCUMENT_TIME_LIMIT_MS } = await import('./documentPdf');
    const stuck = Promise.allSettled([documentPdf(encounter), documentPdf(other('b'))]);
    await vi.advanceTimersByTimeAsync(DOCUMENT_TIME_LIMIT_MS);
    const given = { status: 'rejected', reason: new Error(`The document was not made within ${DOCUMENT_TIME_LIMIT_MS / 1000} s and was given up.`) };
    expect(await stuck).toEqual([given, given]);
    expect(made[0].terminate).toHaveBeenCalledOnce();
    answering = true;
    expect(await documentPdf(other('c'))).toEqual(new Uint8Array([3]));
    expect(made).toHaveLength(2);
  });

  describe('the last document, made when asked or ahead', () => {
    // A worker that refuses histories unless `histories` is true.
    async function madeAhead({ histories = false } = {}) {
      const sent: WorkerRequest[] = [];
      vi.stubGlobal('Worker', fakeWorker((worker, message) => {
        sent.push(message);
        const { id, request } = message;
        const refused = request.kind === 'history' && !histories;
        worker.onmessage({ data: refused ? { id, error: 'refused' } : { id, bytes: new Uint8Array([id]) } });
      }));
      vi.resetModules();
      const module = await import('./documentPdf');
      const { default: i18next } = await import('i18next');
      await i18next.init({ lng: 'sq', resources: {} });
      return { ...module, i18next, sent };
    }

    it('answers a request equal to the last, and makes nothing ahead that was made', async () => {
      const { documentPdf, prepareDocument, sent } = await madeAhead();
      prepareDocument(encounter);
      const [first, again] = await Promise.all([documentPdf({ ...encounter }), documentPdf(encounter)]);
      expect(first).toEqual(new Uint8Array([1]));
      expect(again).toBe(first);
      prepareDocument(encounter);
      expect(sent).toHaveLength(1);
    });

    it.each([
      ['its inputs changed', async () => other('b')],
      ['the screens changed language', async ({ i18next }: { i18next: typeof import('i18next').default }) => {
        await i18next.changeLanguage('en');
        return encounter;
      }],
      ['the day changed', async () => {
        vi.setSystemTime(new Date(2026, 11, 18, 0, 0, 1));
        return encounter;
      }],
    ])('makes the document again when %s', async (_, change) => {
      vi.useFakeTimers({ toFake: ['Date'] });
      vi.setSystemTime(new Date(2026, 11, 17, 23, 59, 59));
      const tools = await madeAhead();
      tools.prepareDocument(encounter);
      await tools.documentPdf(encounter);
      expect(await tools.documentPdf(await change(tools))).toEqual(new Uint8Array([2]));
      expect(tools.sent).toHaveLength(2);
    });

    it('is not put aside by the warm-up, whichever comes first', async () => {
      vi.doMock('../data', () => ({ loadClinicProfile: async () => clinic }));
      const { documentPdf, prepareDocument, prepareDocuments, sent } = await madeAhead({ histories: true });
      prepareDocument(encounter);
      await prepareDocuments();
      await documentPdf(encounter);
      expect(sent.map(({ request }) => request.kind)).toEqual(['encounter', 'encounter', 'history']);
      vi.doUnmock('../data');
    });

    it('lets go of a failed, a forgotten or a large one', async () => {
      const { documentPdf, prepareDocument, forgetLastDocument, LARGE_DOCUMENT_TEXT, sent } = await madeAhead();
      vi.spyOn(console, 'warn').mockImplementation(() => undefined);
      const history = { kind: 'history' as const, patient: {} as Patient, encounters: [], clinic };
      prepareDocument(history);
      await expect(documentPdf(history)).rejects.toThrow('refused');
      await expect(documentPdf(history)).rejects.toThrow('refused');
      expect(sent).toHaveLength(2);
      prepareDocument(encounter);
      forgetLastDocument();
      await documentPdf(encounter);
      expect(sent).toHaveLength(4);
      const large = { ...encounter, snapshot: { ...throwawaySnapshot, subjective: 'a'.repeat(LARGE_DOCUMENT_TEXT) } };
      prepareDocument(large);
      expect(sent).toHaveLength(4);
      await documentPdf(large);
      await documentPdf(large);
      expect(sent).toHaveLength(6);
    });
  });
});

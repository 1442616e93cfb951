import { execute, select, type QueryResult, type SqlValue } from '../bridge/sql';
import { openAndPrepare } from './opening';

// Module state for the life of the page: the handle once open, the one opening
// in flight, and the device identifier the opening read or created.
let activeDb: string | null = null;
let opening: Promise<string> | null = null;
let deviceId = '';

// How the SQL plug-in's failure begins once another program changed the database's journal: it
// then reads and writes nothing more until the application starts again.
const JOURNAL_CHANGED = 'the database journal was changed by another program';
let journalChangedListener: (() => void) | null = null;
let journalChangeTold = false;

// `listener` hears, once in the page's life, that the journal was changed; answers the way to stop listening.
export function onJournalChanged(listener: () => void): () => void {
  journalChangedListener = listener;
  return () => {
    if (journalChangedListener === listener) journalChangedListener = null;
  };
}

// Passes every failure on, telling the listener first when the journal was changed.
function passOn(failure: unknown): never {
  if (!journalChangeTold && typeof failure === 'string' && failure.startsWith(JOURNAL_CHANGED)) {
    journalChangeTold = true;
    journalChangedListener?.();
  }
  throw failure;
}

// Concurrent callers share one opening; a failed one leaves the module closed
// so that the next call starts over from the load.
function openDatabase(): Promise<string> {
  if (activeDb !== null) return Promise.resolve(activeDb);
  opening ??= openAndPrepare().then(
    (opened) => {
      activeDb = opened.db;
      deviceId = opened.deviceId;
      opening = null;
      return opened.db;
    },
    (failure: unknown) => {
      opening = null;
      passOn(failure);
    },
  );
  return opening;
}

export async function initDatabase(): Promise<void> {
  await openDatabase();
}

// Known only once the opening has read or created it.
export async function openedDeviceId(): Promise<string> {
  await openDatabase();
  return deviceId;
}

export async function run(statement: string, values: SqlValue[] = []): Promise<QueryResult> {
  return execute(await openDatabase(), statement, values).catch(passOn);
}

export async function query<T>(statement: string, values: SqlValue[] = []): Promise<T[]> {
  return select<T>(await openDatabase(), statement, values).catch(passOn);
}

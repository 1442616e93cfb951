import { execute, select, type QueryResult, type SqlValue } from '../bridge/sql';
import { openAndPrepare } from './opening';

// Module state for the life of the page: the handle once open, the one opening
// in flight, and the device identifier the opening read or created.
let activeDb: string | null = null;
let opening: Promise<string> | null = null;
let deviceId = '';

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
      throw failure;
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
  return execute(await openDatabase(), statement, values);
}

export async function query<T>(statement: string, values: SqlValue[] = []): Promise<T[]> {
  return select<T>(await openDatabase(), statement, values);
}

import { afterAll, beforeAll, vi, type Mock } from 'vitest';
import { startHost, type TestHost } from '../../../e2e/browser/host';

type Invoke = typeof import('../../bridge/invoke').invoke;

export interface LoadedService {
  service: typeof import('../index');
  // The spy that every test file puts around the bridge client's invoke.
  invoke: Mock<Invoke>;
  sql: RawSql;
}

export interface RawSql {
  load(): Promise<void>;
  execute(query: string, values?: unknown[]): Promise<[number, number]>;
  select<T = Record<string, unknown>>(query: string, values?: unknown[]): Promise<T[]>;
}

const DB = 'sqlite:patients.db';

// A first opening makes 166 calls one after another; a busy machine needs time for them.
export const OPENING_TIMEOUT = 60_000;

// A data service as a newly loaded page has it: closed, with no handle.
export async function loadService(baseUrl: string): Promise<LoadedService> {
  vi.resetModules();
  const bridge = await import('../../bridge/invoke');
  bridge.setInvokeBase(baseUrl);
  const invoke = vi.mocked(bridge.invoke);
  const service = await import('../index');
  invoke.mockClear();
  return { service, invoke, sql: rawSql(invoke) };
}

export interface ServiceOnHost extends LoadedService {
  // The service as the next page load over the same host would have it.
  reload(): Promise<LoadedService>;
  // Where the host keeps patients.db.
  dataDir: string;
  // The host's base URL. Every loaded service shares the one mocked bridge, which calls the host
  // last given to `setInvokeBase`: a file with several hosts gives each its turn.
  url: string;
}

// For one test file: a test host with a fresh data directory, and a newly loaded service over it
// that `prepare` readies (by default it opens the database). Filled in before the file's tests.
export function useServiceOnHost(
  prepare: (loaded: LoadedService) => Promise<unknown> = (loaded) => loaded.service.initDatabase(),
): ServiceOnHost {
  let host: TestHost | undefined;
  const onHost = {} as ServiceOnHost;
  beforeAll(async () => {
    host = await startHost();
    const started = host;
    Object.assign(onHost, await loadService(started.url), {
      reload: () => loadService(started.url),
      dataDir: started.dataDir,
      url: started.url,
    });
    vi.spyOn(console, 'info').mockImplementation(() => {});
    await prepare(onHost);
  }, OPENING_TIMEOUT);
  afterAll(async () => {
    await host?.stop();
  });
  return onHost;
}

// Fixtures and checks go straight to the SQL plug-in, beside the service.
function rawSql(invoke: Invoke): RawSql {
  return {
    load: async () => {
      await invoke('plugin:sql|load', { db: DB });
    },
    execute: (query, values = []) => invoke<[number, number]>('plugin:sql|execute', { db: DB, query, values }),
    select: (query, values = []) => invoke('plugin:sql|select', { db: DB, query, values }),
  };
}

export interface Statement {
  command: string;
  query: string;
  values: unknown[];
}

export function statementsOf(invoke: Mock<Invoke>): Statement[] {
  return invoke.mock.calls.map(([command, args]) => {
    const { query = '', values = [] } = (args ?? {}) as { query?: string; values?: unknown[] };
    return { command, query, values };
  });
}

import { invoke } from '../bridge/invoke';

// Every value travels as a `$n` parameter; numbers bind as reals.
export type SqlValue = string | number | null;

export interface ExecuteResult {
  rowsAffected: number;
  lastInsertId: number;
}

export function loadDatabase(url: string): Promise<string> {
  return invoke<string>('plugin:sql|load', { db: url });
}

export async function execute(db: string, query: string, values: SqlValue[] = []): Promise<ExecuteResult> {
  const [rowsAffected, lastInsertId] = await invoke<[number, number]>('plugin:sql|execute', { db, query, values });
  return { rowsAffected, lastInsertId };
}

export function select<T>(db: string, query: string, values: SqlValue[] = []): Promise<T[]> {
  return invoke<T[]>('plugin:sql|select', { db, query, values });
}

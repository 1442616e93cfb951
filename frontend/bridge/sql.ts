// Typed calls of the SQL plug-in.
import { invoke } from './invoke';

export type SqlValue = string | number | boolean | null | SqlValue[] | { [key: string]: SqlValue };

export interface QueryResult {
  rowsAffected: number;
  lastInsertId: number;
}

// Answers the same URL, the `db` of every later statement.
export function load(db: string): Promise<string> {
  return invoke<string>('plugin:sql|load', { db });
}

export async function execute(db: string, query: string, values: SqlValue[] = []): Promise<QueryResult> {
  const [rowsAffected, lastInsertId] = await invoke<[number, number]>('plugin:sql|execute', { db, query, values });
  return { rowsAffected, lastInsertId };
}

export function select<T>(db: string, query: string, values: SqlValue[] = []): Promise<T[]> {
  return invoke<T[]>('plugin:sql|select', { db, query, values });
}

// Without `db`, closes every loaded database.
export function close(db?: string): Promise<boolean> {
  return invoke<boolean>('plugin:sql|close', db === undefined ? {} : { db });
}

import type { SqlValue } from '../bridge/sql';
import { openedDeviceId, run } from './database';
import { alias, columnOf, type Column, type Table } from './tables';
import { idOrNull, numberOrNull, textOrNull } from './values';

// How records go into and come out of their tables, made from the column lists.

// A read form's select list: each column under its alias.
export function selectList(names: readonly string[]): string {
  return names.map((name) => (alias(name) === name ? name : `${name} AS ${alias(name)}`)).join(', ');
}

const requires = (column: Column) => /\b(NOT NULL|PRIMARY KEY)\b/.test(column.type);
const holdsNumbers = (column: Column) => /^(INTEGER|REAL)\b/.test(column.type);

// What a value given for the column stores: itself where the column requires one; else NULL for
// an empty text, an empty identifier or a number not given (a measured 0 stays 0).
export function storedValue(column: Column, value: unknown): SqlValue {
  if (requires(column)) return (value ?? null) as SqlValue;
  if (column.references) return idOrNull(value as number | null | undefined);
  if (holdsNumbers(column)) return numberOrNull(value as number | null | undefined);
  return textOrNull(value as string | null | undefined);
}

// The place of the n-th value in a statement; where a value not given takes the column's default,
// that default stands in for NULL.
export function placeOf(column: Column | undefined, n: number): string {
  if (!column?.defaultWhenMissing) return `$${n}`;
  const fallback = /\bDEFAULT\s+('(?:[^']|'')*'|\S+)/.exec(column.type)?.[1];
  if (fallback === undefined) throw new Error(`${column.name} has no default to fall back to`);
  return `COALESCE($${n}, ${fallback})`;
}

// The page's numbers are doubles: an id above this one may read back as another.
export const LARGEST_ID = Number.MAX_SAFE_INTEGER;

// The id a new row of the table takes: the next the table gives, at least `floor`; once that would
// pass the largest id the page holds exactly, the lowest free one.
export function newIdOf(table: string, floor = 1): string {
  return `COALESCE(
      (SELECT next FROM (SELECT MAX(${floor}, COALESCE((SELECT seq FROM sqlite_sequence WHERE name = '${table}'), 0) + 1) AS next)
        WHERE next <= ${LARGEST_ID}),
      (SELECT MIN(free) FROM (SELECT 1 AS free WHERE NOT EXISTS (SELECT 1 FROM ${table} WHERE id = 1)
        UNION ALL SELECT id + 1 FROM ${table} AS held
          WHERE id < ${LARGEST_ID} AND NOT EXISTS (SELECT 1 FROM ${table} WHERE id = held.id + 1))))`;
}

// Inserts the record's input columns with the stamps of every insert: a new sync id, this device,
// needs_sync 1. Answers the new row's id, 0 when none is reported.
export async function insertRecord(table: Table, input: readonly string[], record: object): Promise<number> {
  const deviceId = await openedDeviceId();
  const given = record as Record<string, unknown>;
  const columns = input.map((name) => columnOf(table, name)!);
  const n = columns.length;
  const result = await run(
    `INSERT INTO ${table.name} (${['id', ...input, 'sync_id', 'device_id', 'needs_sync'].join(', ')})
     VALUES (${[newIdOf(table.name), ...columns.map((column, i) => placeOf(column, i + 1)), `$${n + 1}`, `$${n + 2}`, '1'].join(', ')})`,
    [...columns.map((column) => storedValue(column, given[alias(column.name)])), crypto.randomUUID(), deviceId],
  );
  return result.lastInsertId ?? 0;
}

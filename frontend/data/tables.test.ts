import { describe, expect, it } from 'vitest';
import { TABLES } from './tables';

// What a maintainer can get wrong when adding a column, checked on every table's list.
describe('the column lists', () => {
  it.each(TABLES.map((table) => [table.name, table] as const))(
    '%s lists its created columns first, then its added ones round by round, as a database holds them',
    (_name, table) => {
      const firstAdded = table.columns.findIndex((column) => !column.created);
      const added = firstAdded < 0 ? [] : table.columns.slice(firstAdded);
      expect(added.filter((column) => column.created).map((column) => column.name)).toEqual([]);
      const rounds = added.map((column) => column.added!);
      expect(rounds).toEqual([...rounds].sort((a, b) => a - b));
      expect(new Set(table.columns.map((column) => column.name)).size).toBe(table.columns.length);
    },
  );

  it('gives a default to every column added NOT NULL and every one that falls back to it', () => {
    const hasDefault = (definition: string) => /\bDEFAULT\b/.test(definition);
    const lacking = TABLES.flatMap((table) =>
      table.columns
        .filter(
          (column) =>
            (column.added !== undefined && /NOT NULL/.test(column.addedAs ?? column.type) && !hasDefault(column.addedAs ?? column.type)) ||
            (column.defaultWhenMissing && !hasDefault(column.type)),
        )
        .map((column) => `${table.name}.${column.name}`),
    );
    expect(lacking).toEqual([]);
  });
});

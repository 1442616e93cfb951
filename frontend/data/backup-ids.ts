import { LARGEST_ID } from './records';
import type { Table } from './tables';
import type { BackupRow } from './types';

const isId = (value: unknown): value is number => Number.isSafeInteger(value) && (value as number) >= 1;

// A row's own id and the ids it names in other tables.
function idMembers(table: Table): string[] {
  return table.columns.filter((column) => column.name === 'id' || column.references).map((column) => column.name);
}

// Throws, naming the table and the row, unless every id of the rows is absent, null or a whole
// number the page holds exactly, and no two rows share an id or a sync id; answers one more than
// the highest id. A null element is left to the import, which fails there.
export function checkedFloor(table: Table, rows: readonly BackupRow[]): number {
  const members = idMembers(table);
  const ids = new Set<number>();
  const syncIds = new Set<string>();
  let floor = 1;
  rows.forEach((row, i) => {
    const refuse: (why: string) => never = (why) => {
      throw new Error(`the backup's ${table.name} row ${i + 1} ${why}; nothing was imported`);
    };
    for (const member of members) {
      const value = row?.[member] ?? null;
      if (value !== null && !isId(value))
        refuse(`has ${member} ${JSON.stringify(value)}, which is no whole number from 1 to ${LARGEST_ID}`);
    }
    const id = (row?.id ?? null) as number | null;
    if (id !== null) {
      if (ids.has(id)) refuse(`repeats the id ${id}`);
      ids.add(id);
      floor = Math.max(floor, id + 1);
    }
    const syncId = row?.sync_id ?? null;
    if (syncId !== null) {
      if (typeof syncId !== 'string' || syncId === '') refuse(`has the sync id ${JSON.stringify(syncId)}, which is no text`);
      if (syncIds.has(syncId)) refuse(`repeats the sync id ${syncId}`);
      syncIds.add(syncId);
    }
  });
  return floor;
}

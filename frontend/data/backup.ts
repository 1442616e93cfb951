import type { SqlValue } from '../bridge/sql';
import { query, run } from './database';
import { placeOf } from './records';
import { BOOKKEEPING_COLUMNS, columnOf, encounters, patients, visits } from './tables';
import type { BackupFile, BackupRow, CancelToken, ImportProgress, ImportResult } from './types';

export const BACKUP_FORMAT_VERSION = '1.0';
export const BACKUP_APP_TAG = 'velmorast-v2';

// The tables a backup holds, in the order it writes and restores them.
export const BACKUP_TABLES = [patients, visits, encounters] as const;
type BackupSource = (typeof BACKUP_TABLES)[number];
export type BackupTable = BackupSource['name'];

// How a stored row is known for a backup row's own record, whatever its id: the backup members
// compared, and the condition over their places.
interface SameRecord {
  members: readonly string[];
  condition: (place: (member: string) => string) => string;
}

// A visit or an encounter is the same record when its creation time and its patient are, under
// its own id or under the one an earlier import gave it, which kept its sync id.
const SAME_VISIT_OR_ENCOUNTER: SameRecord = {
  members: ['id', 'sync_id', 'created_at', 'patient_id'],
  condition: (place) =>
    `(id = ${place('id')} OR sync_id = ${place('sync_id')}) AND created_at IS ${place('created_at')} AND patient_id IS ${place('patient_id')}`,
};

const SAME_RECORD: Record<BackupTable, SameRecord> = {
  // The personal number is the person, under whatever id.
  patients: { members: ['personal_number'], condition: (place) => `personal_number = ${place('personal_number')}` },
  visits: SAME_VISIT_OR_ENCOUNTER,
  encounters: SAME_VISIT_OR_ENCOUNTER,
};

// How one table takes a backup's rows: the members bound as $1…$n in its statements, in the order
// of the table's columns.
export interface ImportStatements {
  members: readonly string[];
  insert: string;
  movedInsert: string;
  skippedRow: string;
}

// Every column the table has here is written, whatever the schema gave it, but the bookkeeping
// columns: those are left to their defaults and the next opening's back-fill. A member the backup
// lacks is NULL, or the column's default where the column says so.
export async function importStatements(table: BackupSource): Promise<ImportStatements> {
  const { name } = table;
  const columns = await query<{ name: string }>(`PRAGMA table_info(${name})`);
  const members = columns.map((column) => column.name).filter((column) => !BOOKKEEPING_COLUMNS.includes(column));
  const n = members.length;
  // A moved row takes a new id above every id the table has given and the backup holds ($n+1 is
  // one more than the backup's highest), so that the backup's later rows keep theirs. It keeps the
  // backup's sync id ($n+2, and $n+3 the device that gave it), by which a later import knows it.
  const movedId = `MAX($${n + 1}, COALESCE((SELECT seq FROM sqlite_sequence WHERE name = '${name}'), 0) + 1)`;
  const places = (id?: string) =>
    members.map((member, i) => (member === 'id' && id ? id : placeOf(columnOf(table, member), i + 1))).join(', ');
  const same = SAME_RECORD[name];
  const k = same.members.length;
  return {
    members,
    insert: `INSERT OR IGNORE INTO ${name} (${members.join(', ')}) VALUES (${places()})`,
    movedInsert: `INSERT OR IGNORE INTO ${name} (${members.join(', ')}, sync_id, device_id)
    VALUES (${places(movedId)}, $${n + 2}, $${n + 3})`,
    // Why the table skipped a row: its record is stored (under `stored`), its id is another
    // record's (`taken`), or neither, when the table refused the row. `sync_taken`: another row
    // has its sync id.
    skippedRow: `SELECT (SELECT id FROM ${name} WHERE ${same.condition((member) => `$${same.members.indexOf(member) + 1}`)} LIMIT 1) AS stored,
    EXISTS (SELECT 1 FROM ${name} WHERE id = $${k + 1}) AS taken,
    EXISTS (SELECT 1 FROM ${name} WHERE sync_id = $${k + 2}) AS sync_taken`,
  };
}

interface SkippedRow {
  stored: number | null;
  taken: number;
  sync_taken: number;
}

interface TablePlan {
  statements: ImportStatements;
  // Which column names a row of which other table.
  references: Map<string, BackupTable>;
}

// What one import learns as it goes: where the backup's rows stand here when not under their own
// id, and which column of a table names a row of which other table.
class ImportMap {
  private readonly moved: Record<BackupTable, Map<SqlValue, number>> = {
    patients: new Map(),
    visits: new Map(),
    encounters: new Map(),
  };
  private readonly plans = new Map<BackupTable, TablePlan>();
  private readonly floors = new Map<BackupTable, number>();

  constructor(private readonly backup: BackupFile) {}

  // From the table's own columns and foreign keys, once per import.
  async planOf(table: BackupSource): Promise<TablePlan> {
    let found = this.plans.get(table.name);
    if (!found) {
      const statements = await importStatements(table);
      const keys = await query<{ table: string; from: string }>(`PRAGMA foreign_key_list(${table.name})`);
      const references = new Map(
        keys.filter((key) => key.table in this.moved).map((key) => [key.from, key.table as BackupTable]),
      );
      found = { statements, references };
      this.plans.set(table.name, found);
    }
    return found;
  }

  idHere(table: BackupTable, id: SqlValue): SqlValue {
    return this.moved[table].get(id) ?? id;
  }

  record(table: BackupTable, id: SqlValue, here: number): void {
    if (id !== null && id !== here) this.moved[table].set(id, here);
  }

  // One more than the highest id among the backup's rows of `table`, found once per import.
  floor(table: BackupTable): number {
    let found = this.floors.get(table);
    if (found === undefined) {
      found = 1;
      for (const row of this.backup.data[table]) {
        const id = row?.id;
        if (typeof id === 'number' && id >= found) found = id + 1;
      }
      this.floors.set(table, found);
    }
    return found;
  }
}

// A row keeps its id unless another record holds it here; it is then given a new one, and the
// visits and encounters that name it follow it. A row whose record is stored already is skipped,
// and what names it follows the stored row. A null element throws, which fails the import there.
async function importRow(table: BackupSource, row: BackupRow, map: ImportMap): Promise<void> {
  const { statements, references } = await map.planOf(table);
  const value = (member: string): SqlValue => {
    const raw = (row[member] ?? null) as SqlValue;
    const parent = references.get(member);
    return parent ? map.idHere(parent, raw) : raw;
  };
  const values = statements.members.map(value);
  if ((await run(statements.insert, values)).rowsAffected > 0) return;
  const [skipped] = await query<SkippedRow>(statements.skippedRow, [
    ...SAME_RECORD[table.name].members.map(value),
    value('id'),
    value('sync_id'),
  ]);
  if (skipped.stored !== null) return map.record(table.name, value('id'), skipped.stored);
  if (!skipped.taken) return;
  const syncId = skipped.sync_taken ? null : value('sync_id');
  const moved = await run(statements.movedInsert, [
    ...values,
    map.floor(table.name),
    syncId,
    syncId === null ? null : value('device_id'),
  ]);
  if (moved.rowsAffected > 0) map.record(table.name, value('id'), moved.lastInsertId);
}

// Progress at most every 50 rows, and about a hundred times for large tables.
export function progressInterval(rowCount: number): number {
  return Math.max(50, Math.floor(rowCount / 100));
}

export async function importAllData(
  backup: BackupFile,
  token?: CancelToken,
  onProgress?: (progress: ImportProgress) => void,
): Promise<ImportResult> {
  const tables = BACKUP_TABLES.map((table) => ({ table, rows: backup.data[table.name] }));
  const map = new ImportMap(backup);
  const done = { patients: 0, visits: 0, encounters: 0 };
  const report = (): ImportProgress => ({
    patients: done.patients,
    totalPatients: tables[0].rows.length,
    visits: done.visits,
    totalVisits: tables[1].rows.length,
    encounters: done.encounters,
    totalEncounters: tables[2].rows.length,
  });
  for (const { table, rows } of tables) {
    const interval = progressInterval(rows.length);
    for (const row of rows) {
      if (token?.cancelled) return { cancelled: true };
      await importRow(table, row, map);
      done[table.name] += 1;
      const count = done[table.name];
      if (count % interval === 0 || count === rows.length) onProgress?.(report());
    }
  }
  return { cancelled: false };
}

// Children before parents, so that the enforced foreign keys let each delete pass.
export async function clearAllData(): Promise<void> {
  await run('DELETE FROM encounters');
  await run('DELETE FROM visits');
  await run('DELETE FROM patients');
}

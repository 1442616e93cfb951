import type { SqlValue } from '../bridge/sql';
import { checkedFloor } from './backup-ids';
import { query, run } from './database';
import { newIdOf, placeOf } from './records';
import { BOOKKEEPING_COLUMNS, columnOf, encounters, patients, visits } from './tables';
import type { BackupFile, BackupRow, CancelToken, ImportProgress, ImportResult } from './types';

export const BACKUP_FORMAT_VERSION = '1.0';
export const BACKUP_APP_TAG = 'velmorast-v2';

// The tables a backup holds, in the order it writes and restores them.
export const BACKUP_TABLES = [patients, visits, encounters] as const;
type BackupSource = (typeof BACKUP_TABLES)[number];
export type BackupTable = BackupSource['name'];

// When its sync id is not known here (an older file, or a record to which each computer gave a
// sync id of its own, as imports did before they kept the backup's), a visit or an encounter is
// the stored row at its id made at the same moment for the same name, phone and patient.
const SAME_AT_ID: Record<BackupTable, ((place: (member: string) => string) => string) | null> = {
  // A patient is known by her personal number, once the table has refused her for it.
  patients: null,
  visits: sameVisitOrEncounter,
  encounters: sameVisitOrEncounter,
};

function sameVisitOrEncounter(place: (member: string) => string): string {
  return ['created_at', 'patient_name', 'phone', 'patient_id'].map((member) => `${member} IS ${place(member)}`).join(' AND ');
}

// How one table takes a backup's rows: the members bound as $1…$n, and the one statement per row.
export interface ImportStatements {
  members: readonly string[];
  // Writes the row, or finds the stored row that is its record, and answers that row's id; answers
  // no row when the table refuses it (a NOT NULL column without a value, a personal number held).
  insert: string;
}

// Every column the table has here is written, whatever the schema gave it, and the backup's sync
// id and device, by which a later import knows the record; `needs_sync` and `synced_at` take their
// defaults. A member the backup lacks is NULL, or the column's default where the column says so.
// `floor` is one more than the backup's highest id in the table.
export async function importStatements(table: BackupSource, floor: number): Promise<ImportStatements> {
  const { name } = table;
  const columns = await query<{ name: string }>(`PRAGMA table_info(${name})`);
  const members = [
    ...columns.map((column) => column.name).filter((column) => !BOOKKEEPING_COLUMNS.includes(column)),
    'sync_id',
    'device_id',
  ];
  const place = (member: string) => `$${members.indexOf(member) + 1}`;
  // A row that needs another id takes one above the backup's too, so that its later rows keep theirs.
  const newId = newIdOf(name, floor);
  const same = SAME_AT_ID[name];
  const otherRecord = same ? ` AND NOT (${same(place)})` : '';
  // Its own id unless another record holds it; where its own record does, the id's conflict
  // answers that row.
  const id = `CASE WHEN ${place('id')} IS NOT NULL
      AND NOT EXISTS (SELECT 1 FROM ${name} WHERE id = ${place('id')}${otherRecord}) THEN ${place('id')}
    ELSE ${newId} END`;
  const values = members.map((member, i) => (member === 'id' ? id : placeOf(columnOf(table, member), i + 1)));
  return {
    members,
    insert: `INSERT OR IGNORE INTO ${name} (${members.join(', ')})
    VALUES (${values.join(', ')})
    ON CONFLICT(sync_id) DO UPDATE SET id = id
    ON CONFLICT(id) DO UPDATE SET id = id
    RETURNING id`,
  };
}

interface TablePlan {
  statements: ImportStatements;
  // Which column names a row of which other table.
  references: Map<string, BackupTable>;
}

// What one import learns as it goes: where the backup's rows stand here when not under their own
// id, which the tables refused, and which column of a table names a row of which other table.
class ImportMap {
  private readonly moved: Record<BackupTable, Map<SqlValue, number>> = {
    patients: new Map(),
    visits: new Map(),
    encounters: new Map(),
  };
  private readonly refused: Record<BackupTable, Set<SqlValue>> = {
    patients: new Set(),
    visits: new Set(),
    encounters: new Set(),
  };
  private readonly plans = new Map<BackupTable, TablePlan>();
  // Rows stored without the patient they name, who could not be stored here.
  keptApart = 0;

  constructor(private readonly floors: Record<BackupTable, number>) {}

  // From the table's own columns and foreign keys, once per import.
  async planOf(table: BackupSource): Promise<TablePlan> {
    let found = this.plans.get(table.name);
    if (!found) {
      const statements = await importStatements(table, this.floors[table.name]);
      const keys = await query<{ table: string; from: string }>(`PRAGMA foreign_key_list(${table.name})`);
      const references = new Map(
        keys.filter((key) => key.table in this.moved).map((key) => [key.from, key.table as BackupTable]),
      );
      found = { statements, references };
      this.plans.set(table.name, found);
    }
    return found;
  }

  // NULL for a row the table refused: never whoever holds its id here.
  idHere(table: BackupTable, id: SqlValue): SqlValue {
    if (this.refused[table].has(id)) return null;
    return this.moved[table].get(id) ?? id;
  }

  place(table: BackupTable, id: SqlValue, here: number | null): void {
    if (id === null) return;
    if (here === null) this.refused[table].add(id);
    else if (id !== here) this.moved[table].set(id, here);
  }
}

const plainly = (value: unknown) => (typeof value === 'string' ? value.trim().toLowerCase() : value);

// The stored patient the table refused a backup patient for: hers when her personal number is not
// blank and the one who holds it is plainly the same person.
async function samePerson(row: BackupRow): Promise<number | null> {
  const number = row.personal_number ?? null;
  if (number === null || String(number).trim() === '') return null;
  const [stored] = await query<{ id: number } & BackupRow>(
    'SELECT id, first_name, last_name, date_of_birth FROM patients WHERE personal_number = $1',
    [number as SqlValue],
  );
  const same = stored && ['first_name', 'last_name', 'date_of_birth'].every((member) => plainly(stored[member]) === plainly(row[member]));
  return same ? stored.id : null;
}

// A row keeps its id unless another record holds it here; it is then given a new one, and the
// visits and encounters that name it follow it. A row whose record is stored already is not
// written again, and what names it follows the stored row. What names a row the table refused is
// kept without that link. A null element throws, which fails the import there.
async function importRow(table: BackupSource, row: BackupRow, map: ImportMap): Promise<void> {
  const { statements, references } = await map.planOf(table);
  let patientLost = false;
  const value = (member: string): SqlValue => {
    const raw = (row[member] ?? null) as SqlValue;
    const parent = references.get(member);
    if (!parent || raw === null) return raw;
    const here = map.idHere(parent, raw);
    if (here === null && parent === 'patients') patientLost = true;
    return here;
  };
  const [written] = await query<{ id: number }>(statements.insert, statements.members.map(value));
  const here = written?.id ?? (table.name === 'patients' ? await samePerson(row) : null);
  map.place(table.name, value('id'), here);
  if (here !== null && patientLost) map.keptApart += 1;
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
  const floors = Object.fromEntries(tables.map(({ table, rows }) => [table.name, checkedFloor(table, rows)]));
  const map = new ImportMap(floors as Record<BackupTable, number>);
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
      if (token?.cancelled) return { cancelled: true, keptApart: map.keptApart };
      await importRow(table, row, map);
      done[table.name] += 1;
      const count = done[table.name];
      if (count % interval === 0 || count === rows.length) onProgress?.(report());
    }
  }
  return { cancelled: false, keptApart: map.keptApart };
}

// Children before parents, so that the enforced foreign keys let each delete pass.
export async function clearAllData(): Promise<void> {
  await run('DELETE FROM encounters');
  await run('DELETE FROM visits');
  await run('DELETE FROM patients');
}

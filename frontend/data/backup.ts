import type { SqlValue } from '../bridge/sql';
import { query, run } from './database';
import type { BackupFile, BackupRow, CancelToken, ImportProgress, ImportResult } from './types';

export const BACKUP_FORMAT_VERSION = '1.0';
export const BACKUP_APP_TAG = 'velmorast-v2';

export type BackupTable = 'patients' | 'visits' | 'encounters';

// How a stored row is known for a backup row's own record, whatever its id: the backup members
// compared, bound as $1…$n in the condition.
interface SameRecord {
  members: readonly string[];
  condition: string;
}

interface ImportTable {
  name: BackupTable;
  // Backup members bound as $1…$n, in this order; `id` comes first.
  members: readonly string[];
  // What a missing member gives where the column's own default would not.
  fallbacks?: Readonly<Record<string, string>>;
  sameRecord: SameRecord;
}

// A visit or an encounter is the same record when its creation time and its patient are, under
// its own id or under the one an earlier import gave it, which kept its sync id.
const SAME_VISIT_OR_ENCOUNTER: SameRecord = {
  members: ['id', 'sync_id', 'created_at', 'patient_id'],
  condition: '(id = $1 OR sync_id = $2) AND created_at IS $3 AND patient_id IS $4',
};

// Every data column a backup carries comes back; the bookkeeping columns are left to their
// defaults and the next opening's back-fill. A visit without `duration_minutes` or `updated_at`
// gets what the column default would give.
const IMPORT_TABLES: readonly ImportTable[] = [
  {
    name: 'patients',
    members: [
      'id', 'first_name', 'last_name', 'personal_number', 'date_of_birth', 'gender', 'email', 'phone', 'city',
      'blood_type', 'allergies', 'medical_history', 'created_at', 'updated_at',
    ],
    // The personal number is the person, under whatever id.
    sameRecord: { members: ['personal_number'], condition: 'personal_number = $1' },
  },
  {
    name: 'visits',
    members: [
      'id', 'patient_name', 'phone', 'scheduled_at', 'status', 'created_at', 'patient_id',
      'duration_minutes', 'updated_at', 'bp', 'heart_rate', 'temperature', 'spo2', 'weight',
    ],
    fallbacks: { duration_minutes: '15', updated_at: 'CURRENT_TIMESTAMP' },
    sameRecord: SAME_VISIT_OR_ENCOUNTER,
  },
  {
    name: 'encounters',
    members: [
      'id', 'visit_id', 'patient_id', 'patient_name', 'phone', 'subjective', 'objective', 'assessment', 'plan',
      'prescriptions', 'created_at', 'updated_at', 'recommendations', 'services',
      'bp', 'heart_rate', 'temperature', 'spo2', 'weight',
    ],
    sameRecord: SAME_VISIT_OR_ENCOUNTER,
  },
];

// The members' places in VALUES, `id` given as `id`.
function placeholders(table: ImportTable, id: string): string {
  return table.members
    .map((member, i) => {
      if (member === 'id') return id;
      const fallback = table.fallbacks?.[member];
      return fallback === undefined ? `$${i + 1}` : `COALESCE($${i + 1}, ${fallback})`;
    })
    .join(', ');
}

// The row as it stands in the backup, its id kept.
function insertStatement(table: ImportTable): string {
  return `INSERT OR IGNORE INTO ${table.name} (${table.members.join(', ')}) VALUES (${placeholders(table, '$1')})`;
}

// The row under a new id above every id the table has given and the backup holds ($n+1 is one
// more than the backup's highest), so that the backup's later rows keep theirs. It keeps the
// backup's sync id ($n+2, and $n+3 the device that gave it), by which a later import knows it.
function movedInsertStatement(table: ImportTable): string {
  const n = table.members.length;
  const id = `MAX($${n + 1}, COALESCE((SELECT seq FROM sqlite_sequence WHERE name = '${table.name}'), 0) + 1)`;
  return `INSERT OR IGNORE INTO ${table.name} (${table.members.join(', ')}, sync_id, device_id)
    VALUES (${placeholders(table, id)}, $${n + 2}, $${n + 3})`;
}

// Why the table skipped a row: its record is stored (under `stored`), its id is another
// record's (`taken`), or neither, when the table refused the row. `sync_taken`: another row
// has its sync id.
function skippedRowStatement(table: ImportTable): string {
  const n = table.sameRecord.members.length;
  return `SELECT (SELECT id FROM ${table.name} WHERE ${table.sameRecord.condition} LIMIT 1) AS stored,
    EXISTS (SELECT 1 FROM ${table.name} WHERE id = $${n + 1}) AS taken,
    EXISTS (SELECT 1 FROM ${table.name} WHERE sync_id = $${n + 2}) AS sync_taken`;
}

interface SkippedRow {
  stored: number | null;
  taken: number;
  sync_taken: number;
}

// What one import learns as it goes: where the backup's rows stand here when not under their own
// id, and which column of a table names a row of which other table.
class ImportMap {
  private readonly moved: Record<BackupTable, Map<SqlValue, number>> = {
    patients: new Map(),
    visits: new Map(),
    encounters: new Map(),
  };
  private readonly references = new Map<BackupTable, Map<string, BackupTable>>();
  private readonly floors = new Map<BackupTable, number>();

  constructor(private readonly backup: BackupFile) {}

  // From the table's own foreign keys, once per import.
  async referencesOf(table: BackupTable): Promise<Map<string, BackupTable>> {
    let found = this.references.get(table);
    if (!found) {
      const keys = await query<{ table: string; from: string }>(`PRAGMA foreign_key_list(${table})`);
      found = new Map(keys.filter((key) => key.table in this.moved).map((key) => [key.from, key.table as BackupTable]));
      this.references.set(table, found);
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
async function importRow(table: ImportTable, row: BackupRow, map: ImportMap): Promise<void> {
  const references = await map.referencesOf(table.name);
  const value = (member: string): SqlValue => {
    const raw = (row[member] ?? null) as SqlValue;
    const parent = references.get(member);
    return parent ? map.idHere(parent, raw) : raw;
  };
  const values = table.members.map(value);
  if ((await run(insertStatement(table), values)).rowsAffected > 0) return;
  const [skipped] = await query<SkippedRow>(skippedRowStatement(table), [
    ...table.sameRecord.members.map(value),
    value('id'),
    value('sync_id'),
  ]);
  if (skipped.stored !== null) return map.record(table.name, value('id'), skipped.stored);
  if (!skipped.taken) return;
  const syncId = skipped.sync_taken ? null : value('sync_id');
  const moved = await run(movedInsertStatement(table), [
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
  const tables = IMPORT_TABLES.map((table) => ({ table, rows: backup.data[table.name] }));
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

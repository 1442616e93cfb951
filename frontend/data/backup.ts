import type { SqlValue } from '../bridge/sql';
import { query, run } from './database';
import type { BackupFile, BackupRow, CancelToken, ImportProgress, ImportResult } from './types';

export const BACKUP_FORMAT_VERSION = '1.0';
export const BACKUP_APP_TAG = 'velmorast-v2';

interface ImportTable {
  name: 'patients' | 'visits' | 'encounters';
  // Backup members bound as $1…$n, in this order.
  members: readonly string[];
  statement: string;
}

// Every data column a backup carries comes back; the bookkeeping columns are
// left to their defaults and the next opening's back-fill. A visit without
// `duration_minutes` or `updated_at` gets what the column default would give.
const IMPORT_TABLES: readonly ImportTable[] = [
  {
    name: 'patients',
    members: [
      'id', 'first_name', 'last_name', 'personal_number', 'date_of_birth', 'gender', 'email', 'phone', 'city',
      'blood_type', 'allergies', 'medical_history', 'created_at', 'updated_at',
    ],
    statement: `INSERT OR IGNORE INTO patients (id, first_name, last_name, personal_number, date_of_birth, gender,
        email, phone, city, blood_type, allergies, medical_history, created_at, updated_at)
      VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)`,
  },
  {
    name: 'visits',
    members: [
      'id', 'patient_name', 'phone', 'scheduled_at', 'status', 'created_at', 'patient_id',
      'duration_minutes', 'updated_at', 'bp', 'heart_rate', 'temperature', 'spo2', 'weight',
    ],
    statement: `INSERT OR IGNORE INTO visits (id, patient_name, phone, scheduled_at, status, created_at, patient_id,
        duration_minutes, updated_at, bp, heart_rate, temperature, spo2, weight)
      VALUES ($1, $2, $3, $4, $5, $6, $7, COALESCE($8, 15), COALESCE($9, CURRENT_TIMESTAMP), $10, $11, $12, $13, $14)`,
  },
  {
    name: 'encounters',
    members: [
      'id', 'visit_id', 'patient_id', 'patient_name', 'phone', 'subjective', 'objective', 'assessment', 'plan',
      'prescriptions', 'created_at', 'updated_at', 'recommendations', 'services',
      'bp', 'heart_rate', 'temperature', 'spo2', 'weight',
    ],
    statement: `INSERT OR IGNORE INTO encounters (id, visit_id, patient_id, patient_name, phone, subjective, objective,
        assessment, plan, prescriptions, created_at, updated_at, recommendations, services,
        bp, heart_rate, temperature, spo2, weight)
      VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19)`,
  },
];

export async function exportAllData(): Promise<BackupFile> {
  const [patients, visits, encounters] = await Promise.all([
    query<BackupRow>('SELECT * FROM patients ORDER BY id ASC'),
    query<BackupRow>('SELECT * FROM visits ORDER BY id ASC'),
    query<BackupRow>('SELECT * FROM encounters ORDER BY id ASC'),
  ]);
  return {
    version: BACKUP_FORMAT_VERSION,
    exportedAt: new Date().toISOString(),
    app: BACKUP_APP_TAG,
    data: { patients, visits, encounters },
  };
}

// Progress at most every 50 rows, and about a hundred times for large tables.
export function progressInterval(rowCount: number): number {
  return Math.max(50, Math.floor(rowCount / 100));
}

// A null element throws here, which fails the import at that element.
function rowValues(row: BackupRow, members: readonly string[]): SqlValue[] {
  return members.map((member) => (row[member] ?? null) as SqlValue);
}

export async function importAllData(
  backup: BackupFile,
  token?: CancelToken,
  onProgress?: (progress: ImportProgress) => void,
): Promise<ImportResult> {
  const tables = IMPORT_TABLES.map((table) => ({ ...table, rows: backup.data[table.name] }));
  const done = { patients: 0, visits: 0, encounters: 0 };
  const report = (): ImportProgress => ({
    patients: done.patients,
    totalPatients: tables[0].rows.length,
    visits: done.visits,
    totalVisits: tables[1].rows.length,
    encounters: done.encounters,
    totalEncounters: tables[2].rows.length,
  });
  for (const table of tables) {
    const interval = progressInterval(table.rows.length);
    for (const row of table.rows) {
      if (token?.cancelled) return { cancelled: true };
      await run(table.statement, rowValues(row, table.members));
      done[table.name] += 1;
      const count = done[table.name];
      if (count % interval === 0 || count === table.rows.length) onProgress?.(report());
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

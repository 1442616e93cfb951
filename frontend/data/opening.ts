import {
  COLUMN_ADDITIONS,
  CREATE_SYNC_INDEXES,
  CREATE_TABLES,
  DATABASE_URL,
  DROP_SYNC_INDEXES,
  PLAIN_INDEXES,
  SEED_DRUGS,
  SYNC_TABLES,
  type ColumnAddition,
} from './schema';
import { execute, load, select } from '../bridge/sql';

export interface OpenedDatabase {
  db: string;
  deviceId: string;
}

// The set-up of every opening. Each statement waits for the previous answer:
// a later step may rely on what an earlier one created.
export async function openAndPrepare(): Promise<OpenedDatabase> {
  const db = await load(DATABASE_URL);
  await runEach(db, CREATE_TABLES);
  for (const addition of COLUMN_ADDITIONS) await ensureColumn(db, addition);
  await runEach(db, PLAIN_INDEXES);
  await runEach(db, DROP_SYNC_INDEXES);
  await runEach(db, CREATE_SYNC_INDEXES);
  const deviceId = await readOrCreateDeviceId(db);
  await backfillSyncIds(db, deviceId);
  await seedDrugs(db);
  console.info('Database initialized successfully');
  return { db, deviceId };
}

async function runEach(db: string, statements: readonly string[]): Promise<void> {
  for (const statement of statements) await execute(db, statement);
}

async function ensureColumn(db: string, { table, column, definition }: ColumnAddition): Promise<void> {
  const columns = await select<{ name: string }>(db, `PRAGMA table_info(${table})`);
  if (columns.some((row) => row.name === column)) return;
  await execute(db, `ALTER TABLE ${table} ADD COLUMN ${column} ${definition}`);
}

async function readOrCreateDeviceId(db: string): Promise<string> {
  const rows = await select<{ value: string }>(db, "SELECT value FROM settings WHERE key = 'device_id'");
  const stored = rows[0]?.value;
  if (stored) return stored;
  const created = crypto.randomUUID();
  await execute(
    db,
    "INSERT INTO settings (key, value) VALUES ('device_id', $1) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    [created],
  );
  return created;
}

// One update per row: each row needs its own random identifier.
async function backfillSyncIds(db: string, deviceId: string): Promise<void> {
  for (const table of SYNC_TABLES) {
    const rows = await select<{ id: number }>(db, `SELECT id FROM ${table} WHERE sync_id IS NULL`);
    for (const { id } of rows) {
      await execute(db, `UPDATE ${table} SET sync_id = $1, device_id = $2, needs_sync = 1 WHERE id = $3`, [
        crypto.randomUUID(),
        deviceId,
        id,
      ]);
    }
  }
}

// Weight 0 so that seeded names rank below every name actually used.
async function seedDrugs(db: string): Promise<void> {
  for (const name of SEED_DRUGS) {
    await execute(db, 'INSERT OR IGNORE INTO drugs (name, weight, last_used_at) VALUES ($1, 0, CURRENT_TIMESTAMP)', [name]);
  }
}

import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { startHost, type TestHost } from '../../e2e/browser/host';
import { OPENING_TIMEOUT, loadService, statementsOf, type LoadedService } from './testing/service';

vi.mock('../bridge/invoke', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../bridge/invoke')>();
  return { ...actual, invoke: vi.fn(actual.invoke) };
});

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const BOOKKEEPING = ['sync_id', 'device_id', 'needs_sync', 'synced_at'];

const COLUMNS: Record<string, string[]> = {
  patients: [
    'id', 'first_name', 'last_name', 'personal_number', 'date_of_birth', 'gender', 'email', 'phone', 'city',
    'blood_type', 'allergies', 'medical_history', 'created_at', 'updated_at', ...BOOKKEEPING,
  ],
  visits: [
    'id', 'patient_name', 'phone', 'scheduled_at', 'status', 'created_at', 'updated_at', 'patient_id',
    'duration_minutes', 'bp', 'heart_rate', 'temperature', 'spo2', 'weight', ...BOOKKEEPING,
  ],
  encounters: [
    'id', 'visit_id', 'patient_name', 'phone', 'subjective', 'objective', 'assessment', 'plan', 'created_at',
    'updated_at', 'patient_id', 'prescriptions', 'recommendations', 'services', 'bp', 'heart_rate', 'temperature',
    'spo2', 'weight', ...BOOKKEEPING,
  ],
  settings: ['key', 'value'],
  services: ['id', 'name', 'code', 'price', 'created_at', 'updated_at', ...BOOKKEEPING],
  users: ['id', 'name', 'role', 'color', 'created_at', 'updated_at', ...BOOKKEEPING],
  drugs: ['id', 'name', 'weight', 'last_used_at'],
};

// What a new database is given, in order: every addition but visits.updated_at,
// services.price and users.color, which the creating statements hold.
const NEW_DATABASE_ADDITIONS = [
  ...['patient_id', 'duration_minutes', 'bp', 'heart_rate', 'temperature', 'spo2', 'weight'].map((c) => `visits.${c}`),
  ...['patient_id', 'prescriptions', 'recommendations', 'services', 'bp', 'heart_rate', 'temperature', 'spo2', 'weight'].map(
    (c) => `encounters.${c}`,
  ),
  ...BOOKKEEPING.map((c) => `patients.${c}`),
  ...BOOKKEEPING.map((c) => `visits.${c}`),
  ...BOOKKEEPING.map((c) => `encounters.${c}`),
  ...['created_at', 'updated_at', ...BOOKKEEPING].map((c) => `services.${c}`),
  ...['created_at', 'updated_at', ...BOOKKEEPING].map((c) => `users.${c}`),
];

const INDEXES = [
  'idx_drugs_weight', 'idx_encounters_created_at', 'idx_encounters_sync_id', 'idx_patients_city',
  'idx_patients_first_name', 'idx_patients_last_name', 'idx_patients_personal_number', 'idx_patients_phone',
  'idx_patients_sync_id', 'idx_patients_updated_at', 'idx_services_sync_id', 'idx_users_sync_id', 'idx_visits_sync_id',
];

function alteredColumns(loaded: LoadedService): string[] {
  return statementsOf(loaded.invoke)
    .map(({ query }) => /^ALTER TABLE (\w+) ADD COLUMN (\w+)/.exec(query))
    .filter((match) => match !== null)
    .map((match) => `${match[1]}.${match[2]}`);
}

function countOf(loaded: LoadedService, test: (command: string, query: string) => boolean): number {
  return statementsOf(loaded.invoke).filter(({ command, query }) => test(command, query)).length;
}

async function columnsOf(loaded: LoadedService, table: string): Promise<string[]> {
  const rows = await loaded.sql.select<{ name: string }>(`PRAGMA table_info(${table})`);
  return rows.map((row) => row.name);
}

async function deviceIdRows(loaded: LoadedService) {
  return loaded.sql.select<{ value: string }>("SELECT value FROM settings WHERE key = 'device_id'");
}

describe('opening a new database, then the same one again', () => {
  let host: TestHost;
  let first: LoadedService;
  const info = vi.spyOn(console, 'info').mockImplementation(() => {});

  beforeAll(async () => {
    host = await startHost();
    first = await loadService(host.url);
    await first.service.initDatabase();
  }, OPENING_TIMEOUT);
  afterAll(async () => {
    info.mockRestore();
    await host?.stop();
  });

  it('makes 166 calls: the 125 of every opening, 40 additions and the new device identifier', () => {
    expect(first.invoke).toHaveBeenCalledTimes(166);
    expect(countOf(first, (command) => command === 'plugin:sql|load')).toBe(1);
    expect(alteredColumns(first)).toEqual(NEW_DATABASE_ADDITIONS);
    expect(info).toHaveBeenCalledWith('Database initialized successfully');
  });

  it('leaves every table with its columns in schema order, the indexes and 50 seeded drugs of weight 0', async () => {
    for (const [table, columns] of Object.entries(COLUMNS)) expect(await columnsOf(first, table)).toEqual(columns);
    const indexes = await first.sql.select<{ name: string }>(
      "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%' ORDER BY name",
    );
    expect(indexes.map((row) => row.name)).toEqual(INDEXES);
    const drugs = await first.sql.select<{ weight: number; n: number }>(
      'SELECT weight, COUNT(*) AS n FROM drugs GROUP BY weight',
    );
    expect(drugs).toEqual([{ weight: 0, n: 50 }]);
    const [device] = await deviceIdRows(first);
    expect(device.value).toMatch(UUID);
  });

  it('opens an up-to-date database in 125 calls, reading all 43 columns and altering nothing', async () => {
    const [before] = await deviceIdRows(first);
    const again = await loadService(host.url);
    await again.service.initDatabase();
    expect(again.invoke).toHaveBeenCalledTimes(125);
    expect(countOf(again, (_, query) => query.startsWith('PRAGMA table_info('))).toBe(43);
    expect(alteredColumns(again)).toEqual([]);
    expect(await deviceIdRows(again)).toEqual([before]);
  }, OPENING_TIMEOUT);
});

describe('opening a database written by an earlier schema', () => {
  let host: TestHost;
  let loaded: LoadedService;

  beforeAll(async () => {
    host = await startHost();
    loaded = await loadService(host.url);
    await loaded.sql.load();
    await loaded.sql.execute(`CREATE TABLE visits (id INTEGER PRIMARY KEY AUTOINCREMENT, patient_name TEXT NOT NULL,
      phone TEXT NOT NULL, scheduled_at DATETIME, status TEXT NOT NULL DEFAULT 'scheduled',
      created_at DATETIME DEFAULT CURRENT_TIMESTAMP)`);
    await loaded.sql.execute("INSERT INTO visits (patient_name, phone) VALUES ('Ana Hoxha', '069'), ('Ben Kola', '068')");
    await loaded.sql.execute('CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)');
    await loaded.sql.execute("INSERT INTO settings (key, value) VALUES ('device_id', '')");
    await loaded.sql.execute(`CREATE TABLE drugs (id INTEGER PRIMARY KEY AUTOINCREMENT,
      name TEXT NOT NULL UNIQUE COLLATE NOCASE, weight INTEGER NOT NULL DEFAULT 1,
      last_used_at DATETIME DEFAULT CURRENT_TIMESTAMP)`);
    await loaded.sql.execute("INSERT INTO drugs (name, weight) VALUES ('amoxicillin', 7)");
    loaded.invoke.mockClear();
    vi.spyOn(console, 'info').mockImplementation(() => {});
    await loaded.service.initDatabase();
  }, OPENING_TIMEOUT);
  afterAll(async () => {
    vi.mocked(console.info).mockRestore();
    await host?.stop();
  });

  it('adds visits.updated_at as DATETIME without a default, NULL in the old rows', async () => {
    expect(alteredColumns(loaded)).toContain('visits.updated_at');
    const columns = await loaded.sql.select<{ name: string; type: string; dflt_value: unknown }>(
      'PRAGMA table_info(visits)',
    );
    expect(columns.find((column) => column.name === 'updated_at')).toMatchObject({ type: 'DATETIME', dflt_value: null });
    const rows = await loaded.sql.select('SELECT updated_at FROM visits');
    expect(rows).toEqual([{ updated_at: null }, { updated_at: null }]);
  });

  it('replaces an empty device identifier under the same key and gives it to every back-filled row', async () => {
    const devices = await deviceIdRows(loaded);
    expect(devices).toHaveLength(1);
    expect(devices[0].value).toMatch(UUID);
    const rows = await loaded.sql.select<{ sync_id: string; device_id: string; needs_sync: number }>(
      'SELECT sync_id, device_id, needs_sync FROM visits ORDER BY id',
    );
    expect(rows.map((row) => row.device_id)).toEqual([devices[0].value, devices[0].value]);
    expect(rows.map((row) => row.needs_sync)).toEqual([1, 1]);
    expect(rows.every((row) => UUID.test(row.sync_id))).toBe(true);
    expect(rows[0].sync_id).not.toBe(rows[1].sync_id);
    expect(countOf(loaded, (_, query) => query.startsWith('UPDATE visits SET sync_id'))).toBe(2);
  });

  it('keeps a seed name stored in another letter case as it was', async () => {
    const rows = await loaded.sql.select("SELECT name, weight FROM drugs WHERE name = 'AMOXICILLIN'");
    expect(rows).toEqual([{ name: 'amoxicillin', weight: 7 }]);
    const [{ n }] = await loaded.sql.select<{ n: number }>('SELECT COUNT(*) AS n FROM drugs');
    expect(n).toBe(50);
  });
});

describe('the shared opening', () => {
  let host: TestHost;
  beforeAll(async () => {
    host = await startHost();
  }, OPENING_TIMEOUT);
  afterAll(async () => {
    await host?.stop();
  });
  beforeEach(() => {
    vi.spyOn(console, 'info').mockImplementation(() => {});
  });
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it('lets two first calls share one load and one set-up, both answered after it', async () => {
    const loaded = await loadService(host.url);
    const [count, drugs] = await Promise.all([loaded.service.getPatientsCount(), loaded.service.getDrugs()]);
    expect([count, drugs.length]).toEqual([0, 50]);
    const statements = statementsOf(loaded.invoke);
    expect(statements.filter(({ command }) => command === 'plugin:sql|load')).toHaveLength(1);
    expect(statements).toHaveLength(168);
    expect(statements.slice(166).map(({ query }) => query.slice(0, 12)).sort()).toEqual(['SELECT COUNT', 'SELECT name,']);
  }, OPENING_TIMEOUT);

  it('stamps an insert made as the first call with the device identifier the opening read', async () => {
    const loaded = await loadService(host.url);
    const [patient, visit, encounter] = await Promise.all([
      loaded.service.addPatient({
        firstName: 'Ana', lastName: 'Hoxha', personalNumber: 'J1', dateOfBirth: '1990-04-12', gender: 'female', phone: '069', city: 'Tirana',
      }),
      loaded.service.scheduleVisit({ patientName: 'Ana Hoxha', phone: '069' }),
      loaded.service.saveEncounter({ patientName: 'Ana Hoxha', phone: '069' }),
    ]);
    const [device] = await deviceIdRows(loaded);
    const stamped = await Promise.all(
      [['patients', patient], ['visits', visit], ['encounters', encounter]].map(([table, id]) =>
        loaded.sql.select(`SELECT device_id FROM ${table} WHERE id = $1`, [id]),
      ),
    );
    expect(stamped.flat()).toEqual(Array(3).fill({ device_id: device.value }));
    await loaded.sql.execute('DELETE FROM encounters');
    await loaded.sql.execute('DELETE FROM visits');
    await loaded.sql.execute('DELETE FROM patients');
  }, OPENING_TIMEOUT);

  it('fails every waiter with the failing step\'s text and starts again from the load on the next call', async () => {
    const loaded = await loadService(host.url);
    await loaded.sql.execute('DROP INDEX idx_patients_sync_id');
    for (const personal of ['A1', 'B2']) {
      await loaded.sql.execute(
        `INSERT INTO patients (first_name, last_name, personal_number, date_of_birth, gender, phone, city, sync_id)
         VALUES ('Ana', 'Hoxha', $1, '1990-01-01', 'female', '069', 'Tirana', 'same')`,
        [personal],
      );
    }
    loaded.invoke.mockClear();
    const outcomes = await Promise.allSettled([loaded.service.getPatientsCount(), loaded.service.getDrugs()]);
    const failures = outcomes.map((outcome) => (outcome.status === 'rejected' ? outcome.reason : 'answered'));
    expect(failures[0]).toMatch(/^error returned from database: \(code: 2067\) UNIQUE constraint failed: patients\.sync_id/);
    expect(failures[1]).toBe(failures[0]);
    expect(console.info).not.toHaveBeenCalled();
    expect(loaded.invoke.mock.calls.filter(([command]) => command === 'plugin:sql|load')).toHaveLength(1);

    await loaded.sql.execute("UPDATE patients SET sync_id = NULL WHERE personal_number = 'B2'");
    loaded.invoke.mockClear();
    expect(await loaded.service.getPatientsCount()).toBe(2);
    expect(loaded.invoke.mock.calls[0][0]).toBe('plugin:sql|load');
    expect(console.info).toHaveBeenCalledWith('Database initialized successfully');
  }, OPENING_TIMEOUT);
});

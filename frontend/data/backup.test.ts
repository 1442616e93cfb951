import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { backupOf, tableRows } from './testing/backupRecords';
import { OPENING_TIMEOUT, statementsOf, useServiceOnHost } from './testing/service';
import type { BackupFile, BackupRow } from './types';

vi.mock('../bridge/invoke', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../bridge/invoke')>();
  return { ...actual, invoke: vi.fn(actual.invoke) };
});

const BOOKKEEPING = ['sync_id', 'device_id', 'needs_sync', 'synced_at'];
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

const loaded = useServiceOnHost();

async function emptyTables(): Promise<void> {
  await loaded.service.clearAllData();
}


async function exported(): Promise<BackupFile> {
  return JSON.parse(await (await loaded.service.exportAllData()).text());
}

// The row as it is, its columns and values as given, straight into the table.
async function insertRow(table: string, row: BackupRow): Promise<void> {
  const columns = Object.keys(row);
  await loaded.sql.execute(
    `INSERT INTO ${table} (${columns.join(', ')}) VALUES (${columns.map((_, i) => `$${i + 1}`).join(', ')})`,
    Object.values(row),
  );
}

function withoutBookkeeping(rows: BackupRow[]): BackupRow[] {
  return rows.map((row) => Object.fromEntries(Object.entries(row).filter(([column]) => !BOOKKEEPING.includes(column))));
}

// Two patients with a visit each, one encounter per visit, every optional column filled.
async function recordPractice(): Promise<void> {
  const { addPatient, scheduleVisit, saveEncounter } = loaded.service;
  const patients = [
    { firstName: 'Ana', lastName: 'Hoxha', personalNumber: 'J1', city: 'Tirana', email: 'ana@example.al' },
    { firstName: 'Besa', lastName: 'Krasniqi', personalNumber: 'K2', city: 'Durres', allergies: 'Penicillin' },
  ];
  for (const [i, p] of patients.entries()) {
    const patientId = await addPatient({ ...p, dateOfBirth: '1990-04-12', gender: 'female', phone: `06${i}`, bloodType: 'A+' });
    const visitId = await scheduleVisit({
      patientName: `${p.firstName} ${p.lastName}`,
      phone: `06${i}`,
      patientId,
      scheduledAt: `2025-03-0${i + 5}T10:15`,
      durationMinutes: 45,
      bp: '120/80',
      heartRate: 70 + i,
      temperature: 36.6,
      spo2: 98,
      weight: 61.5,
    });
    await saveEncounter({
      visitId,
      patientId,
      patientName: `${p.firstName} ${p.lastName}`,
      phone: `06${i}`,
      subjective: 'Headache',
      objective: 'Calm',
      assessment: 'Migraine',
      plan: 'Control in a week',
      prescriptions: JSON.stringify([{ drug: 'Ibuprofen', dose: '400 mg', instructions: 'after meals' }]),
      recommendations: 'Rest',
      services: JSON.stringify([{ id: 1, name: 'EKG', code: 'A2', price: 15 }]),
      bp: '130/85',
      heartRate: 80,
      temperature: 37.1,
      spo2: 97,
      weight: 62,
    });
  }
  // Stamps of another day and edits to every column, so nothing passes only by default.
  await loaded.sql.execute("UPDATE visits SET created_at = '2025-01-02 08:00:00', updated_at = '2025-01-03 09:00:00'");
  await loaded.sql.execute("UPDATE encounters SET created_at = '2025-01-04 08:00:00', updated_at = '2025-01-05 09:00:00'");
  await loaded.sql.execute("UPDATE patients SET created_at = '2025-01-01 08:00:00', updated_at = '2025-01-06 09:00:00'");
}

describe('an empty database', () => {
  it('exports three empty arrays, and importing them makes no statement and no progress', async () => {
    await emptyTables();
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2025-03-05T10:20:30.456Z'));
    const file = await loaded.service.exportAllData();
    vi.useRealTimers();
    const backup: BackupFile = JSON.parse(await file.text());
    expect(JSON.stringify(backup)).toBe(
      '{"version":"1.0","exportedAt":"2025-03-05T10:20:30.456Z","app":"velmorast-v2","data":{"patients":[],"visits":[],"encounters":[]}}',
    );
    expect(await file.text()).toBe(JSON.stringify(backup, null, 2));
    const progress = vi.fn();
    loaded.invoke.mockClear();
    expect(await loaded.service.importAllData(backup, { cancelled: false }, progress)).toEqual({ cancelled: false, keptApart: 0 });
    expect(loaded.invoke).not.toHaveBeenCalled();
    expect(progress).not.toHaveBeenCalled();
  });
});

describe('export, clearing and import', () => {
  let backup: BackupFile;

  beforeAll(async () => {
    await emptyTables();
    await recordPractice();
    backup = await exported();
  }, OPENING_TIMEOUT);

  it('exports every row with every column, in column order', async () => {
    for (const table of ['patients', 'visits', 'encounters'] as const) {
      const stored = await tableRows(loaded, table);
      expect(backup.data[table]).toStrictEqual(stored);
      const columns = await loaded.sql.select<{ name: string }>(`PRAGMA table_info(${table})`);
      expect(Object.keys(backup.data[table][0])).toEqual(columns.map((column) => column.name));
    }
    expect(backup.data.visits[0]).toMatchObject({ duration_minutes: 45, heart_rate: 70, temperature: 36.6 });
  });

  it('adds nothing when imported into the database it came from', async () => {
    const result = await loaded.service.importAllData(backup);
    expect(result).toEqual({ cancelled: false, keptApart: 0 });
    for (const table of ['patients', 'visits', 'encounters'] as const) {
      expect(await tableRows(loaded, table)).toStrictEqual(backup.data[table]);
    }
  });

  it('clears only patients, visits and encounters, and never reuses their identifiers', async () => {
    await loaded.service.setSetting('clinic_name', 'Klinika Drita');
    await loaded.service.recordDrugUsage('Ibuprofen');
    await loaded.service.clearAllData();
    for (const table of ['patients', 'visits', 'encounters'] as const) expect(await tableRows(loaded, table)).toEqual([]);
    expect(await loaded.service.getSetting('clinic_name')).toBe('Klinika Drita');
    expect((await loaded.service.getDrugs())[0]).toMatchObject({ name: 'Ibuprofen', weight: 1 });

    const lastId = Math.max(...backup.data.patients.map((row) => row.id as number));
    const id = await loaded.service.addPatient({
      firstName: 'Dritan', lastName: 'Berisha', personalNumber: 'L3', dateOfBirth: '1970-01-01', gender: 'male', phone: '067', city: 'Vlore',
    });
    expect(id).toBeGreaterThan(lastId);
    await loaded.service.clearAllData();
  });

  it('restores every column under the old identifiers after a clearing, sync identifiers included', async () => {
    await loaded.service.clearAllData();
    expect(await loaded.service.importAllData(backup)).toEqual({ cancelled: false, keptApart: 0 });
    for (const table of ['patients', 'visits', 'encounters'] as const) {
      expect(await tableRows(loaded, table)).toStrictEqual(backup.data[table]);
    }
  });

  it('gives rows of an older backup without sync identifiers new ones and this device at the next opening', async () => {
    const [{ value: deviceId }] = await loaded.sql.select<{ value: string }>(
      "SELECT value FROM settings WHERE key = 'device_id'",
    );
    await loaded.service.clearAllData();
    const older = backupOf({
      patients: withoutBookkeeping(backup.data.patients),
      visits: withoutBookkeeping(backup.data.visits),
      encounters: withoutBookkeeping(backup.data.encounters),
    });
    await loaded.service.importAllData(older);
    const nextPage = await loaded.reload();
    await nextPage.service.initDatabase();
    const updates = statementsOf(nextPage.invoke).filter(({ query }) => / SET sync_id = \$1/.test(query));
    expect(updates).toHaveLength(6);
    const oldIds = new Set(Object.values(backup.data).flat().map((row) => row.sync_id));
    for (const table of ['patients', 'visits', 'encounters'] as const) {
      const rows = await tableRows(loaded, table);
      for (const row of rows) {
        expect(row).toMatchObject({ device_id: deviceId, needs_sync: 1 });
        expect(row.sync_id).toMatch(UUID);
        expect(oldIds.has(row.sync_id)).toBe(false);
      }
      expect(new Set(rows.map((row) => row.sync_id)).size).toBe(rows.length);
    }
  }, OPENING_TIMEOUT);
});

describe('a backup of rows that fill every column the schema has', () => {
  // One row per table whose every column, read from the database's own schema, holds a value of
  // its own and none its default; what a column names in another table is that table's row.
  async function fillEveryColumn(): Promise<BackupFile['data']> {
    const filled: BackupFile['data'] = { patients: [], visits: [], encounters: [] };
    for (const [t, table] of (['patients', 'visits', 'encounters'] as const).entries()) {
      const columns = await loaded.sql.select<{ name: string; type: string }>(`PRAGMA table_info(${table})`);
      const keys = await loaded.sql.select<{ from: string; table: keyof BackupFile['data'] }>(`PRAGMA foreign_key_list(${table})`);
      const row = Object.fromEntries(
        columns.map(({ name, type }, c) => {
          const parent = keys.find((key) => key.from === name)?.table;
          if (parent) return [name, filled[parent][0].id];
          if (name === 'id') return [name, 10 * (t + 1)];
          if (type === 'INTEGER') return [name, 100 * (t + 1) + c];
          if (type === 'REAL') return [name, t + c + 0.25];
          return [name, `${table}.${name}`];
        }),
      );
      await insertRow(table, row);
      filled[table].push(row);
    }
    return filled;
  }

  it('restores every column but needs_sync and synced_at after a clearing', async () => {
    await emptyTables();
    const filled = await fillEveryColumn();
    const backup = await exported();
    expect(backup.data).toStrictEqual(filled);
    await loaded.service.clearAllData();
    expect(await loaded.service.importAllData(backup)).toEqual({ cancelled: false, keptApart: 0 });
    for (const table of ['patients', 'visits', 'encounters'] as const) {
      const restored = await tableRows(loaded, table);
      expect(restored).toStrictEqual(filled[table].map((row) => ({ ...row, needs_sync: 1, synced_at: null })));
    }
  });
});

describe('importing rows the database cannot take as they are', () => {
  beforeEach(emptyTables);

  it('gives missing members what the column defaults give, and skips rows a NOT NULL or UNIQUE column refuses', async () => {
    const [stored] = await loaded.sql.execute(
      "INSERT INTO patients (first_name, last_name, personal_number, date_of_birth, gender, phone, city) VALUES ('Ana', 'Hoxha', 'J1', '1990-01-01', 'female', '069', 'Tirana')",
    );
    expect(stored).toBe(1);
    const backup = backupOf({
      patients: [
        { id: 500, first_name: 'Ana', last_name: 'Hoxha', personal_number: 'J1', date_of_birth: '1990-01-01', gender: 'female', phone: '069', city: 'Tirana' },
        { first_name: 'Besa', last_name: 'Krasniqi', personal_number: 'K2', date_of_birth: '1985-01-01', gender: 'female', phone: '068', city: 'Durres' },
      ],
      visits: [
        { id: 7, patient_name: 'Besa Krasniqi', phone: '068', scheduled_at: '2025-03-05T10:15', status: 'scheduled' },
        { id: 8, patient_name: 'Besa Krasniqi', phone: '068' },
        {},
      ],
    });
    expect(await loaded.service.importAllData(backup)).toEqual({ cancelled: false, keptApart: 0 });

    const patients = await tableRows(loaded, 'patients');
    expect(patients.map((row) => row.personal_number)).toEqual(['J1', 'K2']);
    expect(patients[1]).toMatchObject({ created_at: null, updated_at: null });
    expect(patients[1].id).not.toBe(500);
    const visits = await tableRows(loaded, 'visits');
    expect(visits).toHaveLength(1);
    expect(visits[0]).toMatchObject({ id: 7, duration_minutes: 15, created_at: null, bp: null, weight: null });
    expect(visits[0].updated_at).toMatch(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
  });

  it('fails at a foreign key naming no row, keeping the rows before it', async () => {
    const progress = vi.fn();
    const visits = Array.from({ length: 4 }, (_, i) => ({ id: i + 1, patient_name: 'Ana', phone: '069', status: 'scheduled', patient_id: 1 }));
    visits[2].patient_id = 99;
    const backup = backupOf({
      patients: [{ id: 1, first_name: 'Ana', last_name: 'Hoxha', personal_number: 'J1', date_of_birth: '1990-01-01', gender: 'female', phone: '069', city: 'Tirana' }],
      visits,
      encounters: [{ id: 1, patient_name: 'Ana', phone: '069' }],
    });
    await expect(loaded.service.importAllData(backup, { cancelled: false }, progress)).rejects.toMatch(
      /^error returned from database: \(code: 787\) FOREIGN KEY constraint failed$/,
    );
    expect((await tableRows(loaded, 'patients')).map((row) => row.id)).toEqual([1]);
    expect((await tableRows(loaded, 'visits')).map((row) => row.id)).toEqual([1, 2]);
    expect(await tableRows(loaded, 'encounters')).toEqual([]);
    expect(progress).toHaveBeenCalledTimes(1);
  });

  it('fails at a null element', async () => {
    const backup = backupOf({ visits: [{ patient_name: 'Ana', phone: '069', status: 'scheduled' }, null as unknown as BackupRow] });
    await expect(loaded.service.importAllData(backup)).rejects.toBeInstanceOf(TypeError);
    expect(await tableRows(loaded, 'visits')).toHaveLength(1);
  });
});

describe('cancelling', () => {
  beforeEach(emptyTables);

  it('stops before the 4th of 100 visits when cancelled while the 3rd is written', async () => {
    const token = { cancelled: false };
    const visits = Array.from({ length: 100 }, (_, i) => ({ id: i + 1, patient_name: `V${i + 1}`, phone: '069', status: 'scheduled' }));
    const backup = backupOf({ visits, encounters: [{ id: 1, patient_name: 'E', phone: '069' }] });
    const real = loaded.invoke.getMockImplementation()!;
    let visitInserts = 0;
    loaded.invoke.mockImplementation((command, args, headers) => {
      if (String((args as { query?: string }).query).includes('INTO visits') && ++visitInserts === 3) token.cancelled = true;
      return real(command, args, headers);
    });
    try {
      expect(await loaded.service.importAllData(backup, token)).toEqual({ cancelled: true, keptApart: 0 });
    } finally {
      loaded.invoke.mockImplementation(real);
    }
    expect((await tableRows(loaded, 'visits')).map((row) => row.patient_name)).toEqual(['V1', 'V2', 'V3']);
    expect(await tableRows(loaded, 'encounters')).toEqual([]);
  });
});

describe('the backup file, written a page of rows at a time', () => {
  beforeEach(emptyTables);

  it('is byte for byte the whole document as JSON.stringify writes it with two spaces', async () => {
    await recordPractice();
    // Pages' worth of patients, and the values a stored row may hold: quotes, line breaks, letters
    // beyond ASCII, a negative real, a large integer, bytes and NULL.
    await loaded.sql.execute(`WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2345)
      INSERT INTO patients (first_name, last_name, personal_number, date_of_birth, gender, phone, city, allergies, medical_history)
      SELECT 'Ëndrit "' || i || '"', 'Hoxha\\' || char(10) || 'Berisha', 'P' || i, '1990-01-01', 'male', '06' || i, 'Shkodër',
        CASE i % 3 WHEN 0 THEN X'00FF10' WHEN 1 THEN -36.6 ELSE 9007199254740991 END, NULL FROM n`);
    const rows = (table: string) => loaded.sql.select(`SELECT * FROM ${table} ORDER BY id ASC`);
    // As the export wrote it before: the whole document at once.
    const wholeDocument = async () =>
      JSON.stringify(
        {
          version: '1.0',
          exportedAt: new Date().toISOString(),
          app: 'velmorast-v2',
          data: { patients: await rows('patients'), visits: await rows('visits'), encounters: await rows('encounters') },
        },
        null,
        2,
      );
    const written = async () => (await loaded.service.exportAllData()).text();
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2025-03-05T10:20:30.456Z'));
    try {
      expect(await rows('patients')).toHaveLength(2347);
      expect(await written()).toBe(await wholeDocument());
      // An empty table between full ones.
      await loaded.sql.execute('DELETE FROM encounters');
      await loaded.sql.execute('DELETE FROM visits');
      await loaded.sql.execute("INSERT INTO encounters (patient_name, phone) VALUES ('Pa vizitë', '069')");
      expect(await written()).toBe(await wholeDocument());
    } finally {
      vi.useRealTimers();
    }
  }, OPENING_TIMEOUT);
});

describe('a backup from another computer whose identifiers are taken here by other records', () => {
  beforeEach(emptyTables);

  // Each patient's name beside the assessments of the encounters the detail screen lists for them,
  // and the names on the visits linked to them.
  async function recordsByPatient(): Promise<Record<string, { encounters: string[]; visits: string[] }>> {
    const patients = await loaded.sql.select<{ id: number; first_name: string }>('SELECT id, first_name FROM patients');
    const found: Record<string, { encounters: string[]; visits: string[] }> = {};
    for (const { id, first_name } of patients) {
      const encounters = await loaded.service.getPatientEncounters(id);
      const visits = await loaded.service.getPatientVisits(id);
      found[first_name] = {
        encounters: encounters.map((e) => e.assessment ?? '').sort(),
        visits: visits.map((v) => v.patientName),
      };
    }
    return found;
  }

  it('keeps every visit and encounter with its own patient, and a second import adds nothing', async () => {
    const { addPatient, scheduleVisit, saveEncounter } = loaded.service;
    // Computer A: Besa with a visit and three encounters, Cara with one.
    const person = (firstName: string, personalNumber: string) =>
      addPatient({ firstName, lastName: 'Krasniqi', personalNumber, dateOfBirth: '1990-01-01', gender: 'female', phone: '069', city: 'Fier' });
    const besa = await person('Besa', 'K2');
    const cara = await person('Cara', 'C3');
    const visitId = await scheduleVisit({ patientName: 'Besa Krasniqi', phone: '069', patientId: besa, scheduledAt: '2025-03-05T10:15' });
    const encounterIds: number[] = [];
    for (const [patientId, assessment, visit] of [[besa, 'Depression', visitId], [besa, 'Pregnancy'], [besa, 'Anaemia'], [cara, 'Asthma']] as const)
      encounterIds.push(await saveEncounter({ patientId, visitId: visit, patientName: 'Krasniqi', phone: '069', assessment }));
    const fromA = await exported();

    // Computer B: Ana under Besa's identifier with an encounter under Besa's first one's, and Cara
    // under an identifier of her own.
    await emptyTables();
    const insert = insertRow;
    const patient = { last_name: 'Berisha', date_of_birth: '1985-01-01', gender: 'female', phone: '044', city: 'Tirana' };
    await insert('patients', { ...patient, id: besa, first_name: 'Ana', personal_number: 'J1' });
    await insert('patients', { ...patient, id: cara + 50, first_name: 'Cara', last_name: 'Krasniqi', date_of_birth: '1990-01-01', personal_number: 'C3' });
    await insert('encounters', { id: encounterIds[0], patient_id: besa, patient_name: 'Ana Berisha', phone: '044', assessment: 'Flu' });
    const expected = {
      Ana: { encounters: ['Flu'], visits: [] },
      Besa: { encounters: ['Anaemia', 'Depression', 'Pregnancy'], visits: ['Besa Krasniqi'] },
      Cara: { encounters: ['Asthma'], visits: [] },
    };

    expect(await loaded.service.importAllData(fromA)).toEqual({ cancelled: false, keptApart: 0 });
    expect(await recordsByPatient()).toEqual(expected);
    const [besaHere] = await loaded.sql.select<{ id: number }>("SELECT id FROM patients WHERE personal_number = 'K2'");
    const [depression] = await loaded.sql.select<{ visit_id: number }>("SELECT visit_id FROM encounters WHERE assessment = 'Depression'");
    expect(await loaded.service.getPatientVisits(besaHere.id)).toMatchObject([{ id: depression.visit_id, status: 'completed' }]);

    const counts = async () =>
      Promise.all((['patients', 'visits', 'encounters'] as const).map(async (table) => (await tableRows(loaded, table)).length));
    const before = await counts();
    expect(await loaded.service.importAllData(fromA)).toEqual({ cancelled: false, keptApart: 0 });
    expect(await counts()).toEqual(before);
    expect(await recordsByPatient()).toEqual(expected);
  });
});

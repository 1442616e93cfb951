import { beforeAll, describe, expect, it, vi } from 'vitest';
import { OPENING_TIMEOUT, statementsOf, useServiceOnHost } from './testing/service';
import type { PatientInput } from './types';

vi.mock('../bridge/invoke', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../bridge/invoke')>();
  return { ...actual, invoke: vi.fn(actual.invoke) };
});

const loaded = useServiceOnHost();

function patient(overrides: Partial<PatientInput>): PatientInput {
  return {
    firstName: 'Ana',
    lastName: 'Hoxha',
    personalNumber: 'J00000001',
    dateOfBirth: '1990-04-12',
    gender: 'female',
    phone: '0691111111',
    city: 'Tirana',
    ...overrides,
  };
}

async function clearPatients(): Promise<void> {
  await loaded.sql.execute('DELETE FROM patients');
}

describe('adding and changing a patient', () => {
  it('stores empty optional fields as NULL, the rest untrimmed, with fresh bookkeeping', async () => {
    await clearPatients();
    const id = await loaded.service.addPatient(
      patient({ firstName: ' Ana ', email: '', bloodType: '', allergies: 'Penicillin', medicalHistory: undefined }),
    );
    expect(id).toBeGreaterThan(0);
    const [row] = await loaded.sql.select('SELECT * FROM patients WHERE id = $1', [id]);
    const [{ value: deviceId }] = await loaded.sql.select<{ value: string }>(
      "SELECT value FROM settings WHERE key = 'device_id'",
    );
    expect(row).toMatchObject({
      first_name: ' Ana ',
      email: null,
      blood_type: null,
      allergies: 'Penicillin',
      medical_history: null,
      device_id: deviceId,
      needs_sync: 1,
      synced_at: null,
    });
    expect(row.sync_id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it('refuses a personal number that another patient has, on insert and on update', async () => {
    await clearPatients();
    await loaded.service.addPatient(patient({ personalNumber: 'P1' }));
    const other = await loaded.service.addPatient(patient({ personalNumber: 'P2' }));
    await expect(loaded.service.addPatient(patient({ personalNumber: 'P1' }))).rejects.toMatch(
      /^error returned from database: \(code: 2067\) UNIQUE constraint failed: patients\.personal_number$/,
    );
    await expect(loaded.service.updatePatient(other, { personalNumber: 'P1' })).rejects.toMatch('UNIQUE');
  });

  it('updates only the fields present, in fixed order, and always stamps the row', async () => {
    await clearPatients();
    const id = await loaded.service.addPatient(patient({ email: 'ana@example.al' }));
    await loaded.sql.execute("UPDATE patients SET needs_sync = 0, updated_at = '2000-01-01 00:00:00' WHERE id = $1", [id]);
    const [before] = await loaded.sql.select('SELECT sync_id FROM patients WHERE id = $1', [id]);
    loaded.invoke.mockClear();

    await loaded.service.updatePatient(id, { city: 'Shkoder', email: '', firstName: 'Anila' });

    const [update] = statementsOf(loaded.invoke);
    expect(update.query).toBe(
      'UPDATE patients SET first_name = $1, email = $2, city = $3, updated_at = CURRENT_TIMESTAMP, needs_sync = 1 WHERE id = $4',
    );
    expect(update.values).toEqual(['Anila', null, 'Shkoder', id]);
    const [row] = await loaded.sql.select('SELECT * FROM patients WHERE id = $1', [id]);
    expect(row).toMatchObject({ first_name: 'Anila', email: null, city: 'Shkoder', needs_sync: 1, sync_id: before.sync_id });
    expect(row.updated_at).not.toBe('2000-01-01 00:00:00');
  });

  it('with no field present writes only the stamps, and an unknown identifier is no error', async () => {
    await clearPatients();
    const id = await loaded.service.addPatient(patient({}));
    await loaded.sql.execute('UPDATE patients SET needs_sync = 0 WHERE id = $1', [id]);
    await loaded.service.updatePatient(id, {});
    await loaded.service.updatePatient(id + 1000, { city: 'Vlore' });
    const rows = await loaded.sql.select('SELECT city, needs_sync FROM patients');
    expect(rows).toEqual([{ city: 'Tirana', needs_sync: 1 }]);
  });

  it('reads one patient in the full form, or null', async () => {
    await clearPatients();
    const id = await loaded.service.addPatient(patient({ email: 'ana@example.al' }));
    const full = await loaded.service.getPatientById(id);
    expect(Object.keys(full!)).toEqual([
      'id', 'firstName', 'lastName', 'personalNumber', 'dateOfBirth', 'gender', 'email', 'phone', 'city',
      'bloodType', 'allergies', 'medicalHistory', 'createdAt',
    ]);
    expect(full).toMatchObject({ id, firstName: 'Ana', email: 'ana@example.al', bloodType: null });
    expect(await loaded.service.getPatientById(id + 1000)).toBeNull();
  });
});

describe('searching patients', () => {
  beforeAll(async () => {
    await clearPatients();
    await loaded.service.addPatient(patient({}));
    await loaded.service.addPatient(
      patient({ firstName: 'Besa', lastName: 'Krasniqi', personalNumber: 'K00000002', phone: '0682222222', city: 'Durres' }),
    );
    await loaded.service.addPatient(
      patient({ firstName: 'Dritan', lastName: 'Berisha', personalNumber: 'L00000003', phone: '0673333333', city: 'Vlore' }),
    );
  }, OPENING_TIMEOUT);

  // term → first names found by the patient list (trimmed, city included) and by the look-up (as passed, no city)
  const cases: Array<[string, string[], string[]]> = [
    ['Ana H', ['Ana'], ['Ana']],
    ['Hoxha Ana', ['Ana'], ['Ana']],
    ['hoxha', ['Ana'], ['Ana']],
    ['Durres', ['Besa'], []],
    ['Kr_sniqi', ['Besa'], ['Besa']],
    ['L00000003', ['Dritan'], ['Dritan']],
    ['067', ['Dritan'], ['Dritan']],
    [' 067', ['Dritan'], []],
    ['Zana', [], []],
  ];

  it.each(cases)('%j: list %j, look-up %j', async (term, inList, inLookup) => {
    const page = await loaded.service.getPatientsPage(0, 20, term);
    expect(page.map((row) => row.first_name).sort()).toEqual(inList);
    expect(await loaded.service.getPatientsCount(term)).toBe(inList.length);
    const matches = await loaded.service.searchPatients(term);
    expect(matches.map((match) => match.firstName)).toEqual(inLookup);
  });

  it('counts everyone for a search of blanks or none', async () => {
    expect(await loaded.service.getPatientsCount('   ')).toBe(3);
    expect(await loaded.service.getPatientsCount()).toBe(3);
  });

  it('answers the look-up in the short form, ordered by first then last name', async () => {
    const matches = await loaded.service.searchPatients('a');
    expect(matches.map((match) => match.firstName)).toEqual(['Ana', 'Besa', 'Dritan']);
    expect(Object.keys(matches[0])).toEqual(['id', 'firstName', 'lastName', 'phone', 'personalNumber']);
  });

  it('finds a patient by the exact phone only', async () => {
    expect(await loaded.service.getPatientByPhone('0682222222')).toMatchObject({ firstName: 'Besa', lastName: 'Krasniqi' });
    expect(await loaded.service.getPatientByPhone(' 0682222222')).toBeNull();
    expect(await loaded.service.getPatientByPhone('068')).toBeNull();
  });
});

describe('paging the patient list', () => {
  const total = 45;

  beforeAll(async () => {
    await clearPatients();
    const rows = Array.from({ length: total }, (_, i) => `('P${i + 1}', 'L', 'N${i + 1}', '1990-01-01', 'male', '06', 'Fier')`);
    await loaded.sql.execute(
      `INSERT INTO patients (first_name, last_name, personal_number, date_of_birth, gender, phone, city) VALUES ${rows.join(', ')}`,
    );
    // Newest change first: P45 … P2 by updated_at, then P1, which has none.
    await loaded.sql.execute("UPDATE patients SET updated_at = datetime('2025-01-01', '+' || id || ' minutes')");
    await loaded.sql.execute("UPDATE patients SET updated_at = NULL WHERE first_name = 'P1'");
  }, OPENING_TIMEOUT);

  it('reads page 2 of 20 as rows 41 to 45 of the order, rows without updated_at last', async () => {
    const pages = await Promise.all([0, 1, 2].map((page) => loaded.service.getPatientsPage(page, 20)));
    expect(pages.map((page) => page.length)).toEqual([20, 20, 5]);
    expect(pages[2].map((row) => row.first_name)).toEqual(['P5', 'P4', 'P3', 'P2', 'P1']);
    expect(pages[0][0].first_name).toBe('P45');
    expect(new Set(pages.flat().map((row) => row.id)).size).toBe(total);
  });

  it('returns the rows under their column names, in column order', async () => {
    const [row] = await loaded.service.getPatientsPage(0, 1);
    expect(Object.keys(row)).toEqual([
      'id', 'first_name', 'last_name', 'personal_number', 'date_of_birth', 'gender', 'email', 'phone', 'city',
      'blood_type', 'allergies', 'medical_history', 'created_at', 'updated_at', 'sync_id', 'device_id', 'needs_sync',
      'synced_at',
    ]);
  });

  it('pages a search with the same filter as its count', async () => {
    expect(await loaded.service.getPatientsCount('P4')).toBe(7);
    const page = await loaded.service.getPatientsPage(1, 5, 'P4');
    expect(page.map((row) => row.first_name)).toEqual(['P40', 'P4']);
  });
});

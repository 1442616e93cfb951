import { beforeEach, describe, expect, it, vi } from 'vitest';
import { statementsOf, useServiceOnHost } from './testing/service';

vi.mock('../bridge/invoke', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../bridge/invoke')>();
  return { ...actual, invoke: vi.fn(actual.invoke) };
});

let patientId: number;
const loaded = useServiceOnHost(async ({ service }) => {
  patientId = await service.addPatient({
    firstName: 'Besa',
    lastName: 'Krasniqi',
    personalNumber: 'K2',
    dateOfBirth: '1985-11-02',
    gender: 'female',
    phone: '0682222222',
    city: 'Durres',
  });
});
beforeEach(async () => {
  await loaded.sql.execute('DELETE FROM encounters');
  await loaded.sql.execute('DELETE FROM visits');
});

const PRESCRIPTIONS = JSON.stringify([{ drug: 'Ibuprofen', dose: '400 mg', instructions: 'after meals' }]);

describe('saving an encounter', () => {
  it('completes the visit it was started from, in a second statement', async () => {
    const visitId = await loaded.service.scheduleVisit({ patientName: 'Besa Krasniqi', phone: '0682222222' });
    await loaded.sql.execute("UPDATE visits SET status = 'cancelled' WHERE id = $1", [visitId]);
    loaded.invoke.mockClear();
    const id = await loaded.service.saveEncounter({
      visitId,
      patientId,
      patientName: 'Besa Krasniqi',
      phone: '0682222222',
      subjective: 'Headache',
      objective: '',
      prescriptions: PRESCRIPTIONS,
      recommendations: 'Rest',
      services: '',
      bp: '',
      heartRate: 0,
      temperature: 37.2,
    });
    expect(statementsOf(loaded.invoke).map((s) => s.query.split(' ')[0])).toEqual(['INSERT', 'UPDATE']);
    const [visit] = await loaded.sql.select('SELECT status FROM visits WHERE id = $1', [visitId]);
    expect(visit.status).toBe('completed');
    const [row] = await loaded.sql.select('SELECT * FROM encounters WHERE id = $1', [id]);
    expect(row).toMatchObject({
      visit_id: visitId,
      patient_id: patientId,
      subjective: 'Headache',
      objective: null,
      assessment: null,
      prescriptions: PRESCRIPTIONS,
      recommendations: 'Rest',
      services: null,
      bp: null,
      heart_rate: 0,
      temperature: 37.2,
      spo2: null,
      needs_sync: 1,
    });
    expect(row.sync_id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it.each([
    ['absent', undefined],
    ['0', 0],
  ])('with the visit %s completes no visit', async (_, visitId) => {
    const visit = await loaded.service.scheduleVisit({ patientName: 'Besa Krasniqi', phone: '0682222222' });
    loaded.invoke.mockClear();
    await loaded.service.saveEncounter({ visitId, patientName: 'Besa Krasniqi', phone: '0682222222' });
    expect(loaded.invoke).toHaveBeenCalledTimes(1);
    const [row] = await loaded.sql.select('SELECT status FROM visits WHERE id = $1', [visit]);
    expect(row.status).toBe('scheduled');
    const [encounter] = await loaded.sql.select('SELECT visit_id, patient_id FROM encounters');
    expect(encounter).toEqual({ visit_id: null, patient_id: null });
  });

  it('fails without a patient name, as the database refuses it', async () => {
    await expect(
      loaded.service.saveEncounter({ patientName: undefined as unknown as string, phone: '068' }),
    ).rejects.toMatch('NOT NULL constraint failed: encounters.patient_name');
  });
});

describe('reading encounters', () => {
  // Stored times are set relative to SQLite's clock, which decides what is past; no shift stores NULL.
  async function encounterAt(name: string, phone: string, shift: string | null): Promise<number> {
    const [, id] = await loaded.sql.execute(
      "INSERT INTO encounters (patient_name, phone, patient_id, services, created_at) VALUES ($1, $2, $3, '[]', datetime('now', $4))",
      [name, phone, patientId, shift],
    );
    return id;
  }

  let older: number;
  let newer: number;
  let other: number;
  let future: number;
  let undated: number;

  beforeEach(async () => {
    older = await encounterAt('Besa Krasniqi', '0682222222', '-2 days');
    newer = await encounterAt('Besa Krasniqi', '0682222222', '-1 hour');
    other = await encounterAt('Dritan Berisha', '0673333333', '-1 day');
    future = await encounterAt('Besa Krasniqi', '0682222222', '+1 minute');
    undated = await encounterAt('Besa Krasniqi', '0682222222', null);
  });

  it('counts and lists only the past ones, latest first, filtered by name or phone', async () => {
    const cases: Array<[string | undefined, number[]]> = [
      [undefined, [newer, other, older]],
      ['  ', [newer, other, older]],
      [' krasniqi ', [newer, older]],
      ['0673', [other]],
      ['Durres', []],
    ];
    for (const [search, ids] of cases) {
      expect(await loaded.service.getEncountersCount(search)).toBe(ids.length);
      const page = await loaded.service.getEncountersPage(0, 20, search);
      expect(page.map((e) => e.id)).toEqual(ids);
    }
    expect((await loaded.service.getEncountersPage(1, 2)).map((e) => e.id)).toEqual([older]);
  });

  it('leaves services out of the page but not out of the patient\'s encounters', async () => {
    const [listed] = await loaded.service.getEncountersPage(0, 1);
    const fields = [
      'id', 'visitId', 'patientId', 'patientName', 'phone', 'subjective', 'objective', 'assessment', 'plan',
      'prescriptions', 'recommendations', 'services', 'bp', 'heartRate', 'temperature', 'spo2', 'weight', 'createdAt',
    ];
    expect(Object.keys(listed)).toEqual(fields.filter((field) => field !== 'services'));
    const all = await loaded.service.getPatientEncounters(patientId);
    expect(Object.keys(all[0])).toEqual(fields);
    expect(all.map((e) => e.id)).toEqual([future, newer, other, older, undated]);
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { statementsOf, useServiceOnHost } from './testing/service';
import type { VisitInput } from './types';

vi.mock('../bridge/invoke', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../bridge/invoke')>();
  return { ...actual, invoke: vi.fn(actual.invoke) };
});

let patientId: number;
const loaded = useServiceOnHost(async ({ service }) => {
  patientId = await service.addPatient({
    firstName: 'Ana',
    lastName: 'Hoxha',
    personalNumber: 'J1',
    dateOfBirth: '1990-04-12',
    gender: 'female',
    phone: '0691111111',
    city: 'Tirana',
  });
});
beforeEach(async () => {
  await loaded.sql.execute('DELETE FROM visits');
});

function visit(overrides: Partial<VisitInput> = {}): VisitInput {
  return { patientName: 'Ana Hoxha', phone: '0691111111', ...overrides };
}

// Books the visit and sets its status directly, as the screens would have.
async function booked(scheduledAt: string | null, status = 'scheduled'): Promise<number> {
  const id = await loaded.service.scheduleVisit(visit({ scheduledAt, patientId }));
  await loaded.sql.execute('UPDATE visits SET status = $1 WHERE id = $2', [status, id]);
  return id;
}

describe('scheduling a visit', () => {
  const cases: Array<[string, Partial<VisitInput>, Record<string, unknown>]> = [
    ['defaults', {}, { scheduled_at: null, patient_id: null, duration_minutes: 15, status: 'scheduled', bp: null, heart_rate: null }],
    ['a measured 0 stays 0', { heartRate: 0, spo2: 0, weight: 0 }, { heart_rate: 0, spo2: 0, weight: 0, temperature: null }],
    ['empty texts and identifier 0 become NULL', { bp: '', scheduledAt: '', patientId: 0 }, { bp: null, scheduled_at: null, patient_id: null }],
    [
      'every field given',
      { scheduledAt: '2025-03-05T10:15', durationMinutes: 30, bp: '120/80', heartRate: 72, temperature: 36.6, spo2: 98, weight: 71.5 },
      { scheduled_at: '2025-03-05T10:15', duration_minutes: 30, bp: '120/80', heart_rate: 72, temperature: 36.6, spo2: 98, weight: 71.5 },
    ],
  ];

  it.each(cases)('%s', async (_, input, stored) => {
    const id = await loaded.service.scheduleVisit(visit(input));
    const [row] = await loaded.sql.select('SELECT * FROM visits WHERE id = $1', [id]);
    expect(row).toMatchObject({ ...stored, needs_sync: 1, synced_at: null });
    expect(row.sync_id).toMatch(/^[0-9a-f-]{36}$/);
    expect(row.device_id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it('links a patient, and fails on a patient that does not exist', async () => {
    const id = await loaded.service.scheduleVisit(visit({ patientId }));
    expect(await loaded.service.getPatientVisits(patientId)).toMatchObject([{ id, patientId }]);
    await expect(loaded.service.scheduleVisit(visit({ patientId: patientId + 99 }))).rejects.toMatch(
      'FOREIGN KEY constraint failed',
    );
  });
});

describe('the upcoming visits', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it('are the scheduled ones after the current local minute, bound as a parameter', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2025, 2, 5, 10, 30, 45));
    await booked('2025-03-05T10:00');
    await booked('2025-03-05T10:30');
    const soon = await booked('2025-03-05T10:31');
    const tomorrow = await booked('2025-03-06T09:00');
    await booked('2025-03-06T08:00', 'completed');
    await booked('2025-03-06T08:15', 'cancelled');
    await booked(null);
    loaded.invoke.mockClear();

    expect((await loaded.service.getUpcomingVisits(0, 20)).map((v) => v.id)).toEqual([soon, tomorrow]);
    expect(await loaded.service.getUpcomingVisitsCount()).toBe(2);
    expect((await loaded.service.getUpcomingVisits(1, 20)).map((v) => v.id)).toEqual([tomorrow]);
    expect((await loaded.service.getUpcomingVisits(0, 1)).map((v) => v.id)).toEqual([soon]);
    expect(statementsOf(loaded.invoke).map((s) => s.values[0])).toEqual(Array(4).fill('2025-03-05T10:30'));
  });
});

describe('the week and the patient\'s visits', () => {
  it('reads a week as from ≤ scheduled_at < to, without cancelled visits, in time order', async () => {
    const monday = await booked('2025-03-03T07:00');
    const sunday = await booked('2025-03-09T19:45');
    const done = await booked('2025-03-05T12:00', 'completed');
    await booked('2025-03-06T12:00', 'cancelled');
    await booked('2025-03-10T07:00');
    await booked('2025-03-02T19:45');
    await booked(null);
    const week = await loaded.service.getWeekVisits('2025-03-03', '2025-03-10');
    expect(week.map((v) => v.id)).toEqual([monday, done, sunday]);
    expect(Object.keys(week[0])).toEqual([
      'id', 'patientName', 'phone', 'scheduledAt', 'durationMinutes', 'status', 'createdAt', 'patientId',
      'bp', 'heartRate', 'temperature', 'spo2', 'weight',
    ]);
  });

  it('lists a patient\'s visits of every status, latest first, unscheduled last', async () => {
    const unscheduled = await booked(null);
    const early = await booked('2025-01-10T09:00', 'cancelled');
    const late = await booked('2025-02-10T09:00', 'completed');
    await loaded.service.scheduleVisit(visit({ scheduledAt: '2025-03-10T09:00' }));
    const visits = await loaded.service.getPatientVisits(patientId);
    expect(visits.map((v) => v.id)).toEqual([late, early, unscheduled]);
  });
});

describe('completing and cancelling', () => {
  it('sets the status whatever it was, marks the row for sync and keeps updated_at', async () => {
    const id = await booked('2025-03-05T10:00', 'cancelled');
    await loaded.sql.execute("UPDATE visits SET needs_sync = 0, updated_at = '2025-01-01 00:00:00' WHERE id = $1", [id]);
    await loaded.service.markVisitCompleted(id);
    let [row] = await loaded.sql.select('SELECT status, needs_sync, updated_at FROM visits WHERE id = $1', [id]);
    expect(row).toEqual({ status: 'completed', needs_sync: 1, updated_at: '2025-01-01 00:00:00' });

    await loaded.sql.execute('UPDATE visits SET needs_sync = 0 WHERE id = $1', [id]);
    await loaded.service.cancelVisit(id);
    [row] = await loaded.sql.select('SELECT status, needs_sync, updated_at FROM visits WHERE id = $1', [id]);
    expect(row).toEqual({ status: 'cancelled', needs_sync: 1, updated_at: '2025-01-01 00:00:00' });
    await expect(loaded.service.cancelVisit(id + 99)).resolves.toBeUndefined();
  });
});

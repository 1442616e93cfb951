import { DEFAULT_DURATION_MINUTES } from '../shared/visitDuration';
import { localMinuteNow } from './clock';
import { openedDeviceId, query, run } from './database';
import type { Visit, VisitInput } from './types';
import { idOrNull, numberOrNull, textOrNull } from './values';

const VISIT_FIELDS = `id, patient_name AS patientName, phone, scheduled_at AS scheduledAt,
  duration_minutes AS durationMinutes, status, created_at AS createdAt, patient_id AS patientId,
  bp, heart_rate AS heartRate, temperature, spo2, weight`;

// `scheduled_at` is local text, so "later than now" compares text with the
// local clock written the same way.
const UPCOMING = "status = 'scheduled' AND scheduled_at > $1";

export async function scheduleVisit(visit: VisitInput): Promise<number> {
  const deviceId = await openedDeviceId();
  const result = await run(
    `INSERT INTO visits (patient_name, phone, scheduled_at, patient_id, duration_minutes,
       bp, heart_rate, temperature, spo2, weight, sync_id, device_id, needs_sync)
     VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, 1)`,
    [
      visit.patientName,
      visit.phone,
      textOrNull(visit.scheduledAt),
      idOrNull(visit.patientId),
      visit.durationMinutes ?? DEFAULT_DURATION_MINUTES,
      textOrNull(visit.bp),
      numberOrNull(visit.heartRate),
      numberOrNull(visit.temperature),
      numberOrNull(visit.spo2),
      numberOrNull(visit.weight),
      crypto.randomUUID(),
      deviceId,
    ],
  );
  return result.lastInsertId ?? 0;
}

export function getWeekVisits(from: string, to: string): Promise<Visit[]> {
  return query<Visit>(
    `SELECT ${VISIT_FIELDS} FROM visits
     WHERE status != 'cancelled' AND scheduled_at IS NOT NULL AND scheduled_at >= $1 AND scheduled_at < $2
     ORDER BY scheduled_at ASC`,
    [from, to],
  );
}

export function getUpcomingVisits(offset: number, limit: number): Promise<Visit[]> {
  return query<Visit>(
    `SELECT ${VISIT_FIELDS} FROM visits WHERE ${UPCOMING} ORDER BY scheduled_at ASC LIMIT $2 OFFSET $3`,
    [localMinuteNow(), limit, offset],
  );
}

export async function getUpcomingVisitsCount(): Promise<number> {
  const rows = await query<{ count: number }>(`SELECT COUNT(*) AS count FROM visits WHERE ${UPCOMING}`, [localMinuteNow()]);
  return rows[0].count;
}

export async function markVisitCompleted(id: number): Promise<void> {
  await run("UPDATE visits SET status = 'completed', needs_sync = 1 WHERE id = $1", [id]);
}

export async function cancelVisit(id: number): Promise<void> {
  await run("UPDATE visits SET status = 'cancelled', needs_sync = 1 WHERE id = $1", [id]);
}

export function getPatientVisits(patientId: number): Promise<Visit[]> {
  return query<Visit>(
    `SELECT ${VISIT_FIELDS} FROM visits WHERE patient_id = $1 ORDER BY scheduled_at DESC, created_at DESC`,
    [patientId],
  );
}

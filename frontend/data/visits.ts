import { localMinuteNow } from './clock';
import { query, run } from './database';
import { insertRecord, selectList } from './records';
import { VISIT_INPUT, VISIT_READ, visits } from './tables';
import type { Visit, VisitInput } from './types';

const VISIT_FIELDS = selectList(VISIT_READ);

// `scheduled_at` is local text, so "later than now" compares text with the
// local clock written the same way.
const UPCOMING = "status = 'scheduled' AND scheduled_at > $1";

export function scheduleVisit(visit: VisitInput): Promise<number> {
  return insertRecord(visits, VISIT_INPUT, visit);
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

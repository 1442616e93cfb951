import { openedDeviceId, query, run } from './database';
import type { Encounter, EncounterInput, EncounterListItem } from './types';
import { containsPattern, idOrNull, numberOrNull, textOrNull } from './values';
import { markVisitCompleted } from './visits';

const LIST_FIELDS = `id, visit_id AS visitId, patient_id AS patientId, patient_name AS patientName, phone,
  subjective, objective, assessment, plan, prescriptions, recommendations,
  bp, heart_rate AS heartRate, temperature, spo2, weight, created_at AS createdAt`;

const ENCOUNTER_FIELDS = `id, visit_id AS visitId, patient_id AS patientId, patient_name AS patientName, phone,
  subjective, objective, assessment, plan, prescriptions, recommendations, services,
  bp, heart_rate AS heartRate, temperature, spo2, weight, created_at AS createdAt`;

// An encounter saved with a clock ahead of SQLite's is not "past" yet.
const PAST = "created_at <= datetime('now')";
const PAST_MATCHING = `${PAST} AND (patient_name LIKE $1 OR phone LIKE $1)`;

export async function saveEncounter(encounter: EncounterInput): Promise<number> {
  const deviceId = await openedDeviceId();
  const result = await run(
    `INSERT INTO encounters (visit_id, patient_id, patient_name, phone, subjective, objective, assessment, plan,
       prescriptions, recommendations, services, bp, heart_rate, temperature, spo2, weight,
       sync_id, device_id, needs_sync)
     VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, 1)`,
    [
      idOrNull(encounter.visitId),
      idOrNull(encounter.patientId),
      encounter.patientName,
      encounter.phone,
      textOrNull(encounter.subjective),
      textOrNull(encounter.objective),
      textOrNull(encounter.assessment),
      textOrNull(encounter.plan),
      textOrNull(encounter.prescriptions),
      textOrNull(encounter.recommendations),
      textOrNull(encounter.services),
      textOrNull(encounter.bp),
      numberOrNull(encounter.heartRate),
      numberOrNull(encounter.temperature),
      numberOrNull(encounter.spo2),
      numberOrNull(encounter.weight),
      crypto.randomUUID(),
      deviceId,
    ],
  );
  const visitId = idOrNull(encounter.visitId);
  if (visitId !== null) await markVisitCompleted(visitId);
  return result.lastInsertId ?? 0;
}

export function getPatientEncounters(patientId: number): Promise<Encounter[]> {
  return query<Encounter>(
    `SELECT ${ENCOUNTER_FIELDS} FROM encounters WHERE patient_id = $1 ORDER BY created_at DESC`,
    [patientId],
  );
}

export async function getEncountersCount(search?: string): Promise<number> {
  const text = (search ?? '').trim();
  const rows = text
    ? await query<{ count: number }>(`SELECT COUNT(*) AS count FROM encounters WHERE ${PAST_MATCHING}`, [
        containsPattern(text),
      ])
    : await query<{ count: number }>(`SELECT COUNT(*) AS count FROM encounters WHERE ${PAST}`);
  return rows[0].count;
}

export function getEncountersPage(page: number, pageSize: number, search?: string): Promise<EncounterListItem[]> {
  const text = (search ?? '').trim();
  const offset = page * pageSize;
  return text
    ? query<EncounterListItem>(
        `SELECT ${LIST_FIELDS} FROM encounters WHERE ${PAST_MATCHING} ORDER BY created_at DESC LIMIT $2 OFFSET $3`,
        [containsPattern(text), pageSize, offset],
      )
    : query<EncounterListItem>(
        `SELECT ${LIST_FIELDS} FROM encounters WHERE ${PAST} ORDER BY created_at DESC LIMIT $1 OFFSET $2`,
        [pageSize, offset],
      );
}

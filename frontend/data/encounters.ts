import { query } from './database';
import { insertRecord, selectList } from './records';
import { ENCOUNTER_INPUT, ENCOUNTER_LIST, ENCOUNTER_READ, encounters } from './tables';
import type { Encounter, EncounterInput, EncounterListItem } from './types';
import { containsPattern, idOrNull } from './values';
import { markVisitCompleted } from './visits';

const LIST_FIELDS = selectList(ENCOUNTER_LIST);

const ENCOUNTER_FIELDS = selectList(ENCOUNTER_READ);

// An encounter saved with a clock ahead of SQLite's is not "past" yet.
const PAST = "created_at <= datetime('now')";
const PAST_MATCHING = `${PAST} AND (patient_name LIKE $1 OR phone LIKE $1)`;

export async function saveEncounter(encounter: EncounterInput): Promise<number> {
  const id = await insertRecord(encounters, ENCOUNTER_INPUT, encounter);
  const visitId = idOrNull(encounter.visitId);
  if (visitId !== null) await markVisitCompleted(visitId);
  return id;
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

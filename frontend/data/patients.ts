import type { SqlValue } from '../bridge/sql';
import { query, run } from './database';
import { insertRecord, selectList, storedValue } from './records';
import { PATIENT_FULL, PATIENT_INPUT, PATIENT_MATCH, alias, columnOf, patients } from './tables';
import type { Patient, PatientInput, PatientMatch, PatientRow } from './types';
import { containsPattern } from './values';

const PATIENT_FIELDS = selectList(PATIENT_FULL);

const MATCH_FIELDS = selectList(PATIENT_MATCH);

// The patient list searches the city too; the look-up does not.
const LIST_SEARCH = `(first_name LIKE $1 OR last_name LIKE $1 OR first_name || ' ' || last_name LIKE $1
  OR last_name || ' ' || first_name LIKE $1 OR personal_number LIKE $1 OR phone LIKE $1 OR city LIKE $1)`;

const LOOKUP_SEARCH = `(first_name LIKE $1 OR last_name LIKE $1 OR first_name || ' ' || last_name LIKE $1
  OR last_name || ' ' || first_name LIKE $1 OR phone LIKE $1 OR personal_number LIKE $1)`;

export function addPatient(patient: PatientInput): Promise<number> {
  return insertRecord(patients, PATIENT_INPUT, patient);
}

function trimmedSearch(search: string | undefined): string {
  return (search ?? '').trim();
}

export async function getPatientsCount(search?: string): Promise<number> {
  const text = trimmedSearch(search);
  const rows = text
    ? await query<{ count: number }>(`SELECT COUNT(*) AS count FROM patients WHERE ${LIST_SEARCH}`, [containsPattern(text)])
    : await query<{ count: number }>('SELECT COUNT(*) AS count FROM patients');
  return rows[0].count;
}

export function getPatientsPage(page: number, pageSize: number, search?: string): Promise<PatientRow[]> {
  const text = trimmedSearch(search);
  const order = 'ORDER BY updated_at DESC, created_at DESC';
  const offset = page * pageSize;
  return text
    ? query<PatientRow>(`SELECT * FROM patients WHERE ${LIST_SEARCH} ${order} LIMIT $2 OFFSET $3`, [
        containsPattern(text),
        pageSize,
        offset,
      ])
    : query<PatientRow>(`SELECT * FROM patients ${order} LIMIT $1 OFFSET $2`, [pageSize, offset]);
}

export async function getPatientByPhone(phone: string): Promise<PatientMatch | null> {
  const rows = await query<PatientMatch>(`SELECT ${MATCH_FIELDS} FROM patients WHERE phone = $1 LIMIT 1`, [phone]);
  return rows[0] ?? null;
}

export function searchPatients(term: string): Promise<PatientMatch[]> {
  return query<PatientMatch>(
    `SELECT ${MATCH_FIELDS} FROM patients WHERE ${LOOKUP_SEARCH} ORDER BY first_name ASC, last_name ASC LIMIT 10`,
    [containsPattern(term)],
  );
}

// One assignment per field present, in the input's order; then the stamps of every update.
export async function updatePatient(id: number, changes: Partial<PatientInput>): Promise<void> {
  const assignments: string[] = [];
  const values: SqlValue[] = [];
  for (const name of PATIENT_INPUT) {
    const value = changes[alias(name) as keyof PatientInput];
    if (value === undefined) continue;
    values.push(storedValue(columnOf(patients, name)!, value));
    assignments.push(`${name} = $${values.length}`);
  }
  assignments.push('updated_at = CURRENT_TIMESTAMP', 'needs_sync = 1');
  values.push(id);
  await run(`UPDATE patients SET ${assignments.join(', ')} WHERE id = $${values.length}`, values);
}

export async function getPatientById(id: number): Promise<Patient | null> {
  const rows = await query<Patient>(`SELECT ${PATIENT_FIELDS} FROM patients WHERE id = $1`, [id]);
  return rows[0] ?? null;
}

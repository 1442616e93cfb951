import type { SqlValue } from '../bridge/sql';
import { openedDeviceId, query, run } from './database';
import type { Patient, PatientInput, PatientMatch, PatientRow } from './types';
import { containsPattern, textOrNull } from './values';

const PATIENT_FIELDS = `id, first_name AS firstName, last_name AS lastName, personal_number AS personalNumber,
  date_of_birth AS dateOfBirth, gender, email, phone, city, blood_type AS bloodType, allergies,
  medical_history AS medicalHistory, created_at AS createdAt`;

const MATCH_FIELDS = 'id, first_name AS firstName, last_name AS lastName, phone, personal_number AS personalNumber';

// The patient list searches the city too; the look-up does not.
const LIST_SEARCH = `(first_name LIKE $1 OR last_name LIKE $1 OR first_name || ' ' || last_name LIKE $1
  OR last_name || ' ' || first_name LIKE $1 OR personal_number LIKE $1 OR phone LIKE $1 OR city LIKE $1)`;

const LOOKUP_SEARCH = `(first_name LIKE $1 OR last_name LIKE $1 OR first_name || ' ' || last_name LIKE $1
  OR last_name || ' ' || first_name LIKE $1 OR phone LIKE $1 OR personal_number LIKE $1)`;

type PatientField = keyof PatientInput;

// Fixed order of the assignments in an update; optional texts are stored NULL when empty.
const UPDATABLE: ReadonlyArray<{ field: PatientField; column: string; optional: boolean }> = [
  { field: 'firstName', column: 'first_name', optional: false },
  { field: 'lastName', column: 'last_name', optional: false },
  { field: 'personalNumber', column: 'personal_number', optional: false },
  { field: 'dateOfBirth', column: 'date_of_birth', optional: false },
  { field: 'gender', column: 'gender', optional: false },
  { field: 'email', column: 'email', optional: true },
  { field: 'phone', column: 'phone', optional: false },
  { field: 'city', column: 'city', optional: false },
  { field: 'bloodType', column: 'blood_type', optional: true },
  { field: 'allergies', column: 'allergies', optional: true },
  { field: 'medicalHistory', column: 'medical_history', optional: true },
];

export async function addPatient(patient: PatientInput): Promise<number> {
  const deviceId = await openedDeviceId();
  const result = await run(
    `INSERT INTO patients (first_name, last_name, personal_number, date_of_birth, gender, email, phone, city,
       blood_type, allergies, medical_history, sync_id, device_id, needs_sync)
     VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, 1)`,
    [
      patient.firstName,
      patient.lastName,
      patient.personalNumber,
      patient.dateOfBirth,
      patient.gender,
      textOrNull(patient.email),
      patient.phone,
      patient.city,
      textOrNull(patient.bloodType),
      textOrNull(patient.allergies),
      textOrNull(patient.medicalHistory),
      crypto.randomUUID(),
      deviceId,
    ],
  );
  return result.lastInsertId ?? 0;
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

export async function updatePatient(id: number, changes: Partial<PatientInput>): Promise<void> {
  const assignments: string[] = [];
  const values: SqlValue[] = [];
  for (const { field, column, optional } of UPDATABLE) {
    const value = changes[field];
    if (value === undefined) continue;
    values.push(optional ? textOrNull(value) : value);
    assignments.push(`${column} = $${values.length}`);
  }
  assignments.push('updated_at = CURRENT_TIMESTAMP', 'needs_sync = 1');
  values.push(id);
  await run(`UPDATE patients SET ${assignments.join(', ')} WHERE id = $${values.length}`, values);
}

export async function getPatientById(id: number): Promise<Patient | null> {
  const rows = await query<Patient>(`SELECT ${PATIENT_FIELDS} FROM patients WHERE id = $1`, [id]);
  return rows[0] ?? null;
}

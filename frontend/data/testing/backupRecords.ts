import { expect } from 'vitest';
import type { LoadedService } from './service';
import type { BackupFile, BackupRow } from '../types';

// Backup rows as an export writes them, with only the values that matter to a case.
export const patientRow = (id: unknown, first_name: unknown, last_name: string, personal_number: string, more: BackupRow = {}) => ({
  id, first_name, last_name, personal_number, date_of_birth: '1990-01-01', gender: 'female', phone: '069', city: 'Fier', ...more,
});

export const visitRow = (id: unknown, patient_id: unknown, patient_name: string, more: BackupRow = {}) => ({
  id, patient_id, patient_name, phone: '069', status: 'scheduled', created_at: '2025-01-02 08:00:00', ...more,
});

export const encounterRow = (id: unknown, patient_id: unknown, patient_name: string, assessment: string, more: BackupRow = {}) => ({
  id, patient_id, patient_name, phone: '069', assessment, created_at: '2025-01-04 08:00:00', ...more,
});

export function backupOf(data: Partial<BackupFile['data']>): BackupFile {
  return {
    version: '1.0',
    exportedAt: '2025-03-05T10:00:00.000Z',
    app: 'velmorast-v2',
    data: { patients: [], visits: [], encounters: [], ...data },
  };
}

export async function tableRows(loaded: LoadedService, table: 'patients' | 'visits' | 'encounters'): Promise<BackupRow[]> {
  return loaded.sql.select(`SELECT * FROM ${table} ORDER BY id`);
}

export async function exported(loaded: LoadedService): Promise<BackupFile> {
  return JSON.parse(await (await loaded.service.exportAllData()).text());
}

// The rows as they are, straight into their tables.
export async function insertRows(loaded: LoadedService, data: Partial<BackupFile['data']>): Promise<void> {
  for (const table of ['patients', 'visits', 'encounters'] as const) {
    for (const row of data[table] ?? []) {
      const columns = Object.keys(row);
      await loaded.sql.execute(
        `INSERT INTO ${table} (${columns.join(', ')}) VALUES (${columns.map((_, i) => `$${i + 1}`).join(', ')})`,
        Object.values(row),
      );
    }
  }
}

// Every visit and encounter, with the patient it is filed under as the detail screen finds them,
// or "apart" and the name it carries: "encounter Mira: diabet → Mira Hoti".
export async function filing(loaded: LoadedService): Promise<string[]> {
  const rows = await loaded.sql.select<{ what: string; owner: string | null; patient_name: string }>(
    `SELECT 'visit ' || v.patient_name AS what, p.first_name || ' ' || p.last_name AS owner, v.patient_name
       FROM visits v LEFT JOIN patients p ON p.id = v.patient_id
     UNION ALL
     SELECT 'encounter ' || e.assessment, p.first_name || ' ' || p.last_name, e.patient_name
       FROM encounters e LEFT JOIN patients p ON p.id = e.patient_id`,
  );
  return rows.map(({ what, owner, patient_name }) => `${what} → ${owner ?? `apart, ${patient_name}`}`).sort();
}

export async function counts(loaded: LoadedService): Promise<number[]> {
  const tables = ['patients', 'visits', 'encounters'];
  return Promise.all(
    tables.map(async (table) => (await loaded.sql.select<{ n: number }>(`SELECT COUNT(*) AS n FROM ${table}`))[0].n),
  );
}

// A new patient registers under an id that reads back as her, and the export ends holding her.
export async function practiceGoesOn(loaded: LoadedService): Promise<void> {
  const { addPatient, getPatientById } = loaded.service;
  const personalNumber = `NEW${crypto.randomUUID()}`;
  const id = await addPatient({
    firstName: 'Vera', lastName: 'Rama', personalNumber, dateOfBirth: '2000-05-05', gender: 'female', phone: '067', city: 'Korçë',
  });
  expect(Number.isSafeInteger(id)).toBe(true);
  expect(await getPatientById(id)).toMatchObject({ id, firstName: 'Vera', personalNumber });
  const backup = await exported(loaded);
  expect(backup.data.patients.filter((row) => row.personal_number === personalNumber)).toMatchObject([{ id }]);
}

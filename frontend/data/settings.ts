import { query, run } from './database';
import type { ClinicProfile } from './types';

export async function getSetting(key: string): Promise<string | null> {
  const rows = await query<{ value: string }>('SELECT value FROM settings WHERE key = $1', [key]);
  return rows[0]?.value ?? null;
}

export async function setSetting(key: string, value: string): Promise<void> {
  await run('INSERT INTO settings (key, value) VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = $2', [key, value]);
}

export async function deleteSetting(key: string): Promise<void> {
  await run('DELETE FROM settings WHERE key = $1', [key]);
}

export async function getAllSettings(): Promise<Record<string, string>> {
  const rows = await query<{ key: string; value: string }>('SELECT key, value FROM settings');
  return Object.fromEntries(rows.map((row) => [row.key, row.value]));
}

export async function loadClinicProfile(): Promise<ClinicProfile> {
  const settings = await getAllSettings();
  return {
    clinicName: settings.clinic_name,
    doctorName: settings.doctor_name,
    doctorTitle: settings.doctor_title,
    address: settings.address,
    city: settings.city,
    phone: settings.phone,
    email: settings.email,
    logo: settings.clinic_logo ?? null,
    signature: settings.doctor_signature ?? null,
  };
}

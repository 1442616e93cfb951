import { query, run } from './database';
import { selectList } from './records';
import { DRUG_READ, SERVICE_READ, USER_READ } from './tables';
import type { DrugRow, ServiceItem, StaffUser } from './types';

const DRUG_LIST_SIZE = 50;

export function getDrugs(): Promise<DrugRow[]> {
  return query<DrugRow>(
    `SELECT ${DRUG_READ.join(', ')} FROM drugs ORDER BY weight DESC, last_used_at DESC LIMIT $1`,
    [DRUG_LIST_SIZE],
  );
}

// The name column ignores ASCII case, so a name typed in another case raises
// the stored spelling instead of adding a second row.
export async function recordDrugUsage(name: string): Promise<void> {
  await run('INSERT OR IGNORE INTO drugs (name, weight, last_used_at) VALUES ($1, 0, CURRENT_TIMESTAMP)', [name]);
  await run('UPDATE drugs SET weight = weight + 1, last_used_at = CURRENT_TIMESTAMP WHERE name = $1', [name]);
}

export function getServices(): Promise<ServiceItem[]> {
  return query<ServiceItem>(`SELECT ${selectList(SERVICE_READ)} FROM services ORDER BY code ASC, name ASC`);
}

export function getUsers(): Promise<StaffUser[]> {
  return query<StaffUser>(`SELECT ${selectList(USER_READ)} FROM users ORDER BY name ASC`);
}

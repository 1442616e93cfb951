import { BACKUP_APP_TAG, type BackupFile } from '../data';

const TABLES = ['patients', 'visits', 'encounters'] as const;

// A parsed file is taken as a backup on its tag and the three row arrays alone; the rows
// themselves are the import's affair.
export function isBackupFile(value: unknown): value is BackupFile {
  if (!isObject(value) || value.app !== BACKUP_APP_TAG || !isObject(value.data)) return false;
  const data = value.data;
  return TABLES.every((table) => Array.isArray(data[table]));
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

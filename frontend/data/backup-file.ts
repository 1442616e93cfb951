import { saveTextFile } from '../shared/saveTextFile';
import { exportAllData } from './backup-export';
import { utcDateToday } from './clock';

export function backupFileName(): string {
  return `velmorast-backup-${utcDateToday()}.json`;
}

// Answers false only when the user dismissed the picker. Any other failure, and a web view without
// a picker, falls back to a download of the same file.
export async function exportBackupFile(): Promise<boolean> {
  return saveTextFile(await exportAllData(), backupFileName(), {
    description: 'JSON backup',
    mimeType: 'application/json',
    extension: '.json',
    blobType: 'application/json',
  });
}

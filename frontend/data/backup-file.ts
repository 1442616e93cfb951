import { exportAllData } from './backup';
import { utcDateToday } from './clock';

interface SaveFileHandle {
  createWritable(): Promise<{ write(data: string): Promise<void>; close(): Promise<void> }>;
}

type SaveFilePicker = (options: {
  suggestedName: string;
  types: Array<{ description: string; accept: Record<string, string[]> }>;
}) => Promise<SaveFileHandle>;

export function backupFileName(): string {
  return `velmorast-backup-${utcDateToday()}.json`;
}

// Answers false only when the user dismissed the picker. Any other failure,
// and a web view without a picker, falls back to a download of the same text.
export async function exportBackupFile(): Promise<boolean> {
  const text = JSON.stringify(await exportAllData(), null, 2);
  const name = backupFileName();
  try {
    await saveWithPicker(text, name);
    return true;
  } catch (failure) {
    if (isAbort(failure)) return false;
    downloadText(text, name);
    return true;
  }
}

function isAbort(failure: unknown): boolean {
  return typeof failure === 'object' && failure !== null && (failure as { name?: unknown }).name === 'AbortError';
}

async function saveWithPicker(text: string, name: string): Promise<void> {
  const host = window as unknown as { showSaveFilePicker?: SaveFilePicker };
  if (!host.showSaveFilePicker) throw new Error('no save-file picker');
  const handle = await host.showSaveFilePicker({
    suggestedName: name,
    types: [{ description: 'JSON backup', accept: { 'application/json': ['.json'] } }],
  });
  const file = await handle.createWritable();
  await file.write(text);
  await file.close();
}

function downloadText(text: string, name: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.click();
  URL.revokeObjectURL(url);
}

import { downloadName } from './downloadName';
import { offerDownload } from './offerDownload';

interface SaveFileHandle {
  createWritable(): Promise<{ write(data: string | Blob): Promise<void>; close(): Promise<void> }>;
}

type SaveFilePicker = (options: {
  suggestedName: string;
  types: Array<{ description: string; accept: Record<string, string[]> }>;
}) => Promise<SaveFileHandle>;

export interface TextFileKind {
  description: string;
  // The picker's accepted type and ending, e.g. 'text/csv' and '.csv'.
  mimeType: string;
  extension: string;
  // The type of the download's blob when there is no picker.
  blobType: string;
}

// Saves through the web view's save-file picker where there is one. Answers false only when the user
// dismissed the picker; any other failure, and a web view without a picker, falls back to a download.
// A large text comes as a Blob, which the web view holds outside the page.
export async function saveTextFile(text: string | Blob, fileName: string, kind: TextFileKind): Promise<boolean> {
  try {
    await saveWithPicker(text, fileName, kind);
    return true;
  } catch (failure) {
    if (isAbort(failure)) return false;
    offerDownload(new Blob([text], { type: kind.blobType }), fileName);
    return true;
  }
}

function isAbort(failure: unknown): boolean {
  return typeof failure === 'object' && failure !== null && (failure as { name?: unknown }).name === 'AbortError';
}

async function saveWithPicker(text: string | Blob, fileName: string, kind: TextFileKind): Promise<void> {
  const host = window as unknown as { showSaveFilePicker?: SaveFilePicker };
  if (!host.showSaveFilePicker) throw new Error('no save-file picker');
  const handle = await host.showSaveFilePicker({
    suggestedName: downloadName(fileName),
    types: [{ description: kind.description, accept: { [kind.mimeType]: [kind.extension] } }],
  });
  const file = await handle.createWritable();
  await file.write(text);
  await file.close();
}

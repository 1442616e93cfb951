import { writeFile } from '../bridge/fs';
import { openUrl } from '../bridge/opener';
import { resolveDirectory, TEMP_DIRECTORY } from '../bridge/path';
import { loadClinicProfile } from '../data';
import { encounterPdf } from './encounterPdf';
import type { EncounterSnapshot } from './encounterSnapshot';
import { pdfDataUrl, printWrapperHtml } from './printWrapperHtml';
import { visitFileStem } from './visitFileStem';

export interface PrintOptions {
  // The file name's date (YYYY-MM-DD) when it is not the UTC date of `savedAt`.
  fileDate?: string;
}

// Writes the PDF, wrapped in a page, into the temporary directory and opens it with the default
// application, where the user prints it. Each step waits for the one before; a failure is the caller's.
export async function printEncounterDocument(snapshot: EncounterSnapshot, options: PrintOptions = {}): Promise<void> {
  const clinic = await loadClinicProfile();
  const bytes = await encounterPdf(snapshot, clinic);
  const page = printWrapperHtml(snapshot.patientName, pdfDataUrl(bytes));
  const directory = await resolveDirectory(TEMP_DIRECTORY);
  const path = pathIn(directory, `${visitFileStem(snapshot, options.fileDate)}.html`);
  await writeFile(path, new TextEncoder().encode(page));
  await openUrl(fileUrlOf(path));
}

// This platform's temporary directory ($TMPDIR or /tmp) need not end in "/".
export function pathIn(directory: string, fileName: string): string {
  return `${directory.replace(/\/+$/, '')}/${fileName}`;
}

// Each segment percent-encoded, so that blanks, "#", "?" and letters such as ë survive the URL.
export function fileUrlOf(path: string): string {
  return `file://${path.split('/').map(encodeURIComponent).join('/')}`;
}

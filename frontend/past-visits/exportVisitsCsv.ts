import type { EncounterListItem } from '../data';
import { saveTextFile } from '../shared/saveTextFile';
import { buildVisitsCsv, visitsCsvFileName } from './visitsCsv';

const csvFile = {
  description: 'CSV file',
  mimeType: 'text/csv',
  extension: '.csv',
  blobType: 'text/csv;charset=utf-8;',
};

// Saves the listed encounters within the dates: through the save-file picker where there is one,
// else as a download. A cancelled picker writes nothing.
export async function exportVisitsCsv(encounters: EncounterListItem[], from: string, to: string): Promise<void> {
  const { text } = buildVisitsCsv(encounters, from, to);
  await saveTextFile(text, visitsCsvFileName(from, to), csvFile);
}

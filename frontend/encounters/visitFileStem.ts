import { fitNamePart } from '../shared/fitNamePart';
import type { EncounterSnapshot } from './encounterSnapshot';

// The common start of the PDF's and the print page's file names: "visit-<name>-<UTC date>". Runs of
// white space become one "-", and only letters and digits of any script, "-", "_" and "." remain;
// the name is cut so that the longer of the two file names, the print page's, fits the file system.
// `datePart` (YYYY-MM-DD) replaces the UTC date for an encounter whose date is known from storage.
export function visitFileStem(
  snapshot: Pick<EncounterSnapshot, 'patientName' | 'savedAt'>,
  datePart = snapshot.savedAt.toISOString().slice(0, 10),
): string {
  const name = snapshot.patientName.replace(/\s+/gu, '-').replace(/[^\p{L}\p{Nd}\-_.]/gu, '');
  return `visit-${fitNamePart(name, `visit--${datePart}.html`)}-${datePart}`;
}

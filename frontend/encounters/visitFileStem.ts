import type { EncounterSnapshot } from './encounterSnapshot';

// The common start of the PDF's and the print page's file names: "visit-<name>-<UTC date>". Runs of
// white space become one "-", and only letters and digits of any script, "-", "_" and "." remain.
export function visitFileStem(snapshot: Pick<EncounterSnapshot, 'patientName' | 'savedAt'>): string {
  const name = snapshot.patientName.replace(/\s+/gu, '-').replace(/[^\p{L}\p{Nd}\-_.]/gu, '');
  return `visit-${name}-${snapshot.savedAt.toISOString().slice(0, 10)}`;
}

import type { ClinicProfile } from '../data';
import { documentPdf } from '../documents/documentPdf';
import type { EncounterSnapshot } from './encounterSnapshot';

// The encounter document as PDF bytes, drawn off the page's thread.
export function encounterPdf(snapshot: EncounterSnapshot, clinic: ClinicProfile): Promise<Uint8Array<ArrayBuffer>> {
  return documentPdf({ kind: 'encounter', snapshot, clinic });
}

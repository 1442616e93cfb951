import type { ClinicProfile, Encounter, Patient } from '../data';
import { documentPdf } from '../documents/documentPdf';

// The history as a PDF file, drawn off the page's thread.
export async function historyPdf(patient: Patient, encounters: Encounter[], clinic: ClinicProfile): Promise<Blob> {
  return new Blob([await documentPdf({ kind: 'history', patient, encounters, clinic })], { type: 'application/pdf' });
}

import type { ClinicProfile, Encounter, Patient } from '../data';
import { documentPdf, prepareDocument } from '../documents/documentPdf';
import type { DocumentInputs } from '../documents/documentRequest';

function historyInputs(patient: Patient, encounters: Encounter[], clinic: ClinicProfile): DocumentInputs {
  return { kind: 'history', patient, encounters, clinic };
}

// The history as a PDF file, drawn off the page's thread.
export async function historyPdf(patient: Patient, encounters: Encounter[], clinic: ClinicProfile): Promise<Blob> {
  return new Blob([await documentPdf(historyInputs(patient, encounters, clinic))], { type: 'application/pdf' });
}

// Makes the history while its patient is shown, so that the export finds it made.
export function prepareHistoryPdf(patient: Patient, encounters: Encounter[], clinic: ClinicProfile): void {
  prepareDocument(historyInputs(patient, encounters, clinic));
}

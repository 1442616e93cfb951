import { loadClinicProfile, type Encounter, type Patient } from '../data';
import { fitNamePart } from '../shared/fitNamePart';
import { offerDownload } from '../shared/offerDownload';
import { historyPdf, prepareHistoryPdf } from './historyPdf';

export function historyFileName(patient: Pick<Patient, 'firstName' | 'lastName'>): string {
  return `history-${fitNamePart(`${patient.firstName}-${patient.lastName}`, 'history-.pdf')}.pdf`;
}

export async function exportPatientHistory(patient: Patient, encounters: Encounter[]): Promise<void> {
  const clinic = await loadClinicProfile();
  offerDownload(await historyPdf(patient, encounters, clinic), historyFileName(patient));
}

// The export made ahead, from the clinic profile the export will read.
export async function prepareHistoryExport(patient: Patient, encounters: Encounter[]): Promise<void> {
  prepareHistoryPdf(patient, encounters, await loadClinicProfile());
}

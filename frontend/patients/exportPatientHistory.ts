import { loadClinicProfile, type Encounter, type Patient } from '../data';
import { offerDownload } from '../shared/offerDownload';
import { historyPdf } from './historyPdf';

export function historyFileName(patient: Pick<Patient, 'firstName' | 'lastName'>): string {
  return `history-${patient.firstName}-${patient.lastName}.pdf`;
}

export async function exportPatientHistory(patient: Patient, encounters: Encounter[]): Promise<void> {
  const clinic = await loadClinicProfile();
  offerDownload(await historyPdf(patient, encounters, clinic), historyFileName(patient));
}

import { loadClinicProfile, type Encounter, type Patient } from '../data';
import { fitNamePart } from '../shared/fitNamePart';
import { offerDownload } from '../shared/offerDownload';
import { historyPdf } from './historyPdf';

export function historyFileName(patient: Pick<Patient, 'firstName' | 'lastName'>): string {
  return `history-${fitNamePart(`${patient.firstName}-${patient.lastName}`, 'history-.pdf')}.pdf`;
}

export async function exportPatientHistory(patient: Patient, encounters: Encounter[]): Promise<void> {
  const clinic = await loadClinicProfile();
  offerDownload(await historyPdf(patient, encounters, clinic), historyFileName(patient));
}

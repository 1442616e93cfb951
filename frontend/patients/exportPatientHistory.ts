import { loadClinicProfile, type Encounter, type Patient } from '../data';
import { offerDownload } from '../shared/offerDownload';
import { pdfBlob } from '../shared/pdfBlob';

export function historyFileName(patient: Pick<Patient, 'firstName' | 'lastName'>): string {
  return `history-${patient.firstName}-${patient.lastName}.pdf`;
}

// The document module and the PDF toolkit are loaded only now, with the first export.
export async function exportPatientHistory(patient: Patient, encounters: Encounter[]): Promise<void> {
  const clinic = await loadClinicProfile();
  const bytes = await pdfBlob(() =>
    import('./PatientHistoryDocument').then(({ PatientHistoryDocument }) =>
      PatientHistoryDocument({ patient, encounters, clinic }),
    ),
  );
  offerDownload(bytes, historyFileName(patient));
}

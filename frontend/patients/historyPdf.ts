import type { ClinicProfile, Encounter, Patient } from '../data';
import { pdfBlob } from '../shared/pdfBlob';

// The history as PDF bytes; the document module and the toolkit are loaded with the first one.
export function historyPdf(patient: Patient, encounters: Encounter[], clinic: ClinicProfile): Promise<Blob> {
  return pdfBlob(() =>
    import('./PatientHistoryDocument').then(({ PatientHistoryDocument }) =>
      PatientHistoryDocument({ patient, encounters, clinic }),
    ),
  );
}

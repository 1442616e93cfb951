import type { ClinicProfile, Encounter, Patient } from '../data';
import { pdfBlob } from '../shared/pdfBlob';
import { preparePdfToolkit } from '../shared/preparePdfToolkit';

// The history as PDF bytes; the document module and the toolkit are loaded with the first one, unless
// the screen readied them at idle.
export function historyPdf(patient: Patient, encounters: Encounter[], clinic: ClinicProfile): Promise<Blob> {
  return pdfBlob(() =>
    import('./PatientHistoryDocument').then(({ PatientHistoryDocument }) =>
      PatientHistoryDocument({ patient, encounters, clinic }),
    ),
  );
}

// What the first history would otherwise wait for: its document module and the toolkit.
export function prepareHistoryPdf(): Promise<unknown> {
  return Promise.all([import('./PatientHistoryDocument'), preparePdfToolkit()]);
}

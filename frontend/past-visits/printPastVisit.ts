import { getPatientById, type EncounterListItem } from '../data';
import { printEncounterDocument } from '../encounters/printEncounterDocument';
import { pastVisitPrint } from './pastVisitPrint';

// Prints a listed encounter with the patient's current record; a failure is the caller's to report.
export async function printPastVisit(row: EncounterListItem): Promise<void> {
  const patient = row.patientId ? await getPatientById(row.patientId) : null;
  const { snapshot, fileDate } = pastVisitPrint(row, patient);
  await printEncounterDocument(snapshot, { fileDate });
}

import type { EncounterListItem, Patient } from '../data';
import type { EncounterSnapshot } from '../encounters/encounterSnapshot';
import { localMomentOf, readStoredDateTime } from '../shared/storedDate';
import { prescriptionListOf } from './prescriptionList';

export interface PastVisitPrint {
  snapshot: EncounterSnapshot;
  // YYYY-MM-DD of the stored digits, for the page's file name: the UTC date of `savedAt` would be
  // the day before for an early-morning encounter east of UTC.
  fileDate: string;
}

// A stored encounter as the encounter document prints it: the patient block from the patient's
// record as it is now, the save time from the stored created_at digits read as local time.
export function pastVisitPrint(row: EncounterListItem, patient: Patient | null): PastVisitPrint {
  const stored = readStoredDateTime(row.createdAt);
  if (!stored) throw new Error(`encounter ${row.id} has no readable created_at: ${row.createdAt}`);
  const snapshot: EncounterSnapshot = {
    patientName: row.patientName,
    phone: row.phone,
    linkedPatient: null,
    fullLinkedPatient: patient,
    subjective: row.subjective ?? '',
    objective: row.objective ?? '',
    assessment: row.assessment ?? '',
    plan: row.plan ?? '',
    prescriptions: prescriptionListOf(row.prescriptions),
    recommendations: row.recommendations ?? undefined,
    savedAt: localMomentOf(stored),
    bp: row.bp ?? undefined,
    heartRate: row.heartRate ?? undefined,
    temperature: row.temperature ?? undefined,
    spo2: row.spo2 ?? undefined,
    weight: row.weight ?? undefined,
  };
  return { snapshot, fileDate: row.createdAt!.slice(0, 10) };
}

import type { Patient, PatientMatch, PrescriptionItem } from '../data';

// The saved encounter as the form hands it to the summary, through App. It carries no database ids.
export interface EncounterSnapshot {
  patientName: string;
  phone: string;
  linkedPatient: PatientMatch | null;
  fullLinkedPatient: Patient | null;
  subjective: string;
  objective: string;
  assessment: string;
  plan: string;
  prescriptions: PrescriptionItem[];
  recommendations?: string;
  savedAt: Date;
  bp?: string;
  heartRate?: number;
  temperature?: number;
  spo2?: number;
  weight?: number;
}

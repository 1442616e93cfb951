// Records as the data service hands them to the screens, made from the tables' column lists. Read
// forms carry camelCase aliases; the patient list page and the backup keep column names.
import {
  DRUG_READ,
  ENCOUNTER_INPUT,
  ENCOUNTER_LIST,
  ENCOUNTER_READ,
  GENDERS,
  PATIENT_FULL,
  PATIENT_INPUT,
  PATIENT_MATCH,
  SERVICE_READ,
  USER_READ,
  VISIT_INPUT,
  VISIT_READ,
  VITAL_SIGN_FIELDS,
  VISIT_STATUSES,
  drugs,
  encounters,
  patients,
  services,
  users,
  visits,
  type FormOf,
  type InputOf,
  type RowOf,
} from './tables';

export type Gender = (typeof GENDERS)[number];
export type VisitStatus = (typeof VISIT_STATUSES)[number];

export type VitalSigns = FormOf<typeof visits, typeof VITAL_SIGN_FIELDS>;

export type Patient = FormOf<typeof patients, typeof PATIENT_FULL>;
// One row of `patients` under its column names (patient list page, backup).
export type PatientRow = RowOf<typeof patients>;
export type PatientMatch = FormOf<typeof patients, typeof PATIENT_MATCH>;
export type PatientInput = InputOf<typeof patients, typeof PATIENT_INPUT>;

export type Visit = FormOf<typeof visits, typeof VISIT_READ>;
export type VisitInput = InputOf<typeof visits, typeof VISIT_INPUT>;

export interface PrescriptionItem {
  drug: string;
  dose: string;
  instructions?: string;
  frequency?: string;
  duration?: string;
  notes?: string;
}

export type ServiceItem = FormOf<typeof services, typeof SERVICE_READ>;
export type StaffUser = FormOf<typeof users, typeof USER_READ>;

export type Encounter = FormOf<typeof encounters, typeof ENCOUNTER_READ>;
// The past-encounter page leaves out `services`.
export type EncounterListItem = FormOf<typeof encounters, typeof ENCOUNTER_LIST>;
export type EncounterInput = InputOf<typeof encounters, typeof ENCOUNTER_INPUT>;

// Unaliased, as the prescription editor ranks them.
export type DrugRow = Pick<RowOf<typeof drugs>, (typeof DRUG_READ)[number]>;

export interface ClinicProfile {
  clinicName?: string;
  doctorName?: string;
  doctorTitle?: string;
  address?: string;
  city?: string;
  phone?: string;
  email?: string;
  logo: string | null;
  signature: string | null;
}

// A backup row: one member per column of its table, in column order.
export type BackupRow = Record<string, unknown>;

export interface BackupFile {
  version: string;
  exportedAt: string;
  app: string;
  data: {
    patients: BackupRow[];
    visits: BackupRow[];
    encounters: BackupRow[];
  };
}

export interface ImportProgress {
  patients: number;
  totalPatients: number;
  visits: number;
  totalVisits: number;
  encounters: number;
  totalEncounters: number;
}

export interface CancelToken {
  cancelled: boolean;
}

export interface ImportResult {
  cancelled: boolean;
  // Visits and encounters of the backup that stand here without their patient, who could not be
  // stored: she was refused by the table, or her personal number is another person's here.
  keptApart: number;
}

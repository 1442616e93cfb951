// Records as the data service hands them to the screens. Read forms carry
// camelCase aliases; the patient list page and the backup keep column names.

export type Gender = 'male' | 'female' | 'other';
export type VisitStatus = 'scheduled' | 'completed' | 'cancelled';

export interface VitalSigns {
  bp: string | null;
  heartRate: number | null;
  temperature: number | null;
  spo2: number | null;
  weight: number | null;
}

export interface Patient {
  id: number;
  firstName: string;
  lastName: string;
  personalNumber: string;
  dateOfBirth: string;
  gender: Gender;
  email: string | null;
  phone: string;
  city: string;
  bloodType: string | null;
  allergies: string | null;
  medicalHistory: string | null;
  createdAt: string;
}

// One row of `patients` under its column names (patient list page, backup).
export interface PatientRow {
  id: number;
  first_name: string;
  last_name: string;
  personal_number: string;
  date_of_birth: string;
  gender: Gender;
  email: string | null;
  phone: string;
  city: string;
  blood_type: string | null;
  allergies: string | null;
  medical_history: string | null;
  created_at: string | null;
  updated_at: string | null;
  sync_id: string | null;
  device_id: string | null;
  needs_sync: number | null;
  synced_at: string | null;
}

export interface PatientMatch {
  id: number;
  firstName: string;
  lastName: string;
  phone: string;
  personalNumber: string;
}

export interface PatientInput {
  firstName: string;
  lastName: string;
  personalNumber: string;
  dateOfBirth: string;
  gender: Gender;
  email?: string | null;
  phone: string;
  city: string;
  bloodType?: string | null;
  allergies?: string | null;
  medicalHistory?: string | null;
}

export interface Visit extends VitalSigns {
  id: number;
  patientName: string;
  phone: string;
  scheduledAt: string | null;
  durationMinutes: number;
  status: VisitStatus;
  createdAt: string | null;
  patientId: number | null;
}

export interface VisitInput {
  patientName: string;
  phone: string;
  scheduledAt?: string | null;
  patientId?: number | null;
  durationMinutes?: number | null;
  bp?: string | null;
  heartRate?: number | null;
  temperature?: number | null;
  spo2?: number | null;
  weight?: number | null;
}

export interface PrescriptionItem {
  drug: string;
  dose: string;
  instructions?: string;
  frequency?: string;
  duration?: string;
  notes?: string;
}

export interface ServiceItem {
  id: number;
  name: string;
  code: string;
  price: number;
}

export interface StaffUser {
  id: number;
  name: string;
  role: string;
  color: string;
}

export interface Encounter extends VitalSigns {
  id: number;
  visitId: number | null;
  patientId: number | null;
  patientName: string;
  phone: string;
  subjective: string | null;
  objective: string | null;
  assessment: string | null;
  plan: string | null;
  prescriptions: string | null;
  recommendations: string | null;
  services: string | null;
  createdAt: string | null;
}

// The past-encounter page leaves out `services`.
export type EncounterListItem = Omit<Encounter, 'services'>;

export interface EncounterInput {
  visitId?: number | null;
  patientId?: number | null;
  patientName: string;
  phone: string;
  subjective?: string | null;
  objective?: string | null;
  assessment?: string | null;
  plan?: string | null;
  prescriptions?: string | null;
  recommendations?: string | null;
  services?: string | null;
  bp?: string | null;
  heartRate?: number | null;
  temperature?: number | null;
  spo2?: number | null;
  weight?: number | null;
}

export interface DrugRow {
  name: string;
  weight: number;
  last_used_at: string | null;
}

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
}

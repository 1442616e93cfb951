import type { EncounterInput, Patient, PatientMatch, PrescriptionItem } from '../data';
import type { EncounterSnapshot } from './encounterSnapshot';
import type { SoapNotes } from './soapSections';
import type { VitalKey } from './vitalSigns';

// What the encounter form holds when it saves; the vital signs as typed.
export interface EncounterFormState {
  visitId: number | null;
  linkedPatient: PatientMatch | null;
  fullLinkedPatient: Patient | null;
  patientName: string;
  phone: string;
  notes: SoapNotes;
  prescriptions: PrescriptionItem[];
  recommendations: string;
  vitals: Record<VitalKey, string>;
}

export const emptyVitals: Record<VitalKey, string> = { bp: '', heartRate: '', temperature: '', spo2: '', weight: '' };

// A typed 0 stays 0; an empty field is absent.
const numberOf = (text: string) => (text === '' ? undefined : Number(text));

function measured(vitals: Record<VitalKey, string>) {
  return {
    bp: vitals.bp === '' ? undefined : vitals.bp,
    heartRate: numberOf(vitals.heartRate),
    temperature: numberOf(vitals.temperature),
    spo2: numberOf(vitals.spo2),
    weight: numberOf(vitals.weight),
  };
}

function withoutAbsent<T extends object>(record: T): T {
  return Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined)) as T;
}

// The prescriptions are the editor's lines followed by the line still pending in it.
export function savedPrescriptions(lines: PrescriptionItem[], pending: PrescriptionItem | null): PrescriptionItem[] {
  return pending === null ? lines : [...lines, pending];
}

export function encounterInput(form: EncounterFormState, prescriptions: PrescriptionItem[]): EncounterInput {
  const recommendations = form.recommendations.trim();
  return withoutAbsent({
    visitId: form.visitId ?? undefined,
    patientId: form.linkedPatient?.id,
    patientName: form.patientName,
    phone: form.phone,
    ...form.notes,
    prescriptions: prescriptions.length > 0 ? JSON.stringify(prescriptions) : undefined,
    recommendations: recommendations === '' ? undefined : recommendations,
    ...measured(form.vitals),
  });
}

export function encounterSnapshot(
  form: EncounterFormState,
  prescriptions: PrescriptionItem[],
  savedAt: Date,
): EncounterSnapshot {
  const recommendations = form.recommendations.trim();
  return withoutAbsent({
    patientName: form.patientName,
    phone: form.phone,
    linkedPatient: form.linkedPatient,
    fullLinkedPatient: form.linkedPatient ? form.fullLinkedPatient : null,
    ...form.notes,
    prescriptions,
    recommendations: recommendations === '' ? undefined : recommendations,
    savedAt,
    ...measured(form.vitals),
  });
}

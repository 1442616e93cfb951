import type { Gender, Patient, PatientInput } from '../data';
import { PATIENT_INPUT_FIELDS, type BloodType } from '../data/tables';
import { allOf } from './allOf';

// The patient's input fields as texts, as addPatient takes them; nothing is trimmed.
export type PatientFormValues = Record<keyof PatientInput, string>;
export type PatientField = keyof PatientFormValues;

export const emptyPatientForm = Object.fromEntries(PATIENT_INPUT_FIELDS.map((field) => [field, ''])) as PatientFormValues;

// A stored patient's fields as the editor starts from them.
export function formValuesOf(patient: Patient): PatientFormValues {
  return Object.fromEntries(PATIENT_INPUT_FIELDS.map((field) => [field, patient[field] ?? ''])) as PatientFormValues;
}

// How a field is entered and shown: a one-line input of a type, the gender's radio buttons, the
// blood type's drop-down, or a note of several lines.
export type FieldKind = 'text' | 'date' | 'tel' | 'email' | 'gender' | 'bloodType' | 'note';

// Each field's kind, its label key, and its placeholder's where it has one, written out whole so
// that the check of keys in use finds them. The screens show every field, each in its own order.
export const patientFields: Record<PatientField, { kind: FieldKind; labelKey: string; placeholderKey?: string }> = {
  firstName: {
    kind: 'text',
    labelKey: 'patientRegistration.fields.firstName',
    placeholderKey: 'patientRegistration.fields.firstNamePlaceholder',
  },
  lastName: {
    kind: 'text',
    labelKey: 'patientRegistration.fields.lastName',
    placeholderKey: 'patientRegistration.fields.lastNamePlaceholder',
  },
  personalNumber: {
    kind: 'text',
    labelKey: 'patientRegistration.fields.personalNumber',
    placeholderKey: 'patientRegistration.fields.personalNumberPlaceholder',
  },
  dateOfBirth: { kind: 'date', labelKey: 'patientRegistration.fields.dateOfBirth' },
  gender: { kind: 'gender', labelKey: 'patientRegistration.fields.gender' },
  email: { kind: 'email', labelKey: 'patientRegistration.fields.email', placeholderKey: 'patientRegistration.fields.emailPlaceholder' },
  phone: { kind: 'tel', labelKey: 'patientRegistration.fields.phone', placeholderKey: 'patientRegistration.fields.phonePlaceholder' },
  city: { kind: 'text', labelKey: 'patientRegistration.fields.city', placeholderKey: 'patientRegistration.fields.cityPlaceholder' },
  bloodType: {
    kind: 'bloodType',
    labelKey: 'patientRegistration.fields.bloodType',
    placeholderKey: 'patientRegistration.fields.bloodTypePlaceholder',
  },
  allergies: {
    kind: 'note',
    labelKey: 'patientRegistration.fields.allergies',
    placeholderKey: 'patientRegistration.fields.allergiesPlaceholder',
  },
  medicalHistory: {
    kind: 'note',
    labelKey: 'patientRegistration.fields.medicalHistory',
    placeholderKey: 'patientRegistration.fields.medicalHistoryPlaceholder',
  },
};

// A screen's fields in its own order.
export const patientFieldOrder = allOf<PatientField>();

export const genderLabelKeys: Record<Gender, string> = {
  male: 'patientRegistration.fields.male',
  female: 'patientRegistration.fields.female',
  other: 'patientRegistration.fields.other',
};

export const registrationBloodTypes = allOf<BloodType>()(['A+', 'A-', 'B+', 'B-', 'AB+', 'AB-', 'O+', 'O-']);

export const requiredPatientFields = [
  'firstName',
  'lastName',
  'personalNumber',
  'dateOfBirth',
  'gender',
  'phone',
  'city',
] as const satisfies ReadonlyArray<PatientField>;

// A field of spaces counts as filled.
export function missingRequiredFields(values: PatientFormValues): Set<PatientField> {
  return new Set(requiredPatientFields.filter((field) => values[field] === ''));
}

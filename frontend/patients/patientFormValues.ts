import type { Gender, Patient, PatientInput } from '../data';
import { PATIENT_INPUT_FIELDS } from '../data/tables';

// The patient's input fields as texts, as addPatient takes them; nothing is trimmed.
export type PatientFormValues = Record<keyof PatientInput, string>;

export const emptyPatientForm = Object.fromEntries(PATIENT_INPUT_FIELDS.map((field) => [field, ''])) as PatientFormValues;

// A stored patient's fields as the editor starts from them.
export function formValuesOf(patient: Patient): PatientFormValues {
  return Object.fromEntries(PATIENT_INPUT_FIELDS.map((field) => [field, patient[field] ?? ''])) as PatientFormValues;
}

// Each field's label key, and its placeholder's where it has one, written out whole so that the
// check of keys in use finds them.
export const patientFieldTexts: Record<keyof PatientFormValues, { labelKey: string; placeholderKey?: string }> = {
  firstName: { labelKey: 'patientRegistration.fields.firstName', placeholderKey: 'patientRegistration.fields.firstNamePlaceholder' },
  lastName: { labelKey: 'patientRegistration.fields.lastName', placeholderKey: 'patientRegistration.fields.lastNamePlaceholder' },
  personalNumber: {
    labelKey: 'patientRegistration.fields.personalNumber',
    placeholderKey: 'patientRegistration.fields.personalNumberPlaceholder',
  },
  dateOfBirth: { labelKey: 'patientRegistration.fields.dateOfBirth' },
  gender: { labelKey: 'patientRegistration.fields.gender' },
  email: { labelKey: 'patientRegistration.fields.email', placeholderKey: 'patientRegistration.fields.emailPlaceholder' },
  phone: { labelKey: 'patientRegistration.fields.phone', placeholderKey: 'patientRegistration.fields.phonePlaceholder' },
  city: { labelKey: 'patientRegistration.fields.city', placeholderKey: 'patientRegistration.fields.cityPlaceholder' },
  bloodType: { labelKey: 'patientRegistration.fields.bloodType', placeholderKey: 'patientRegistration.fields.bloodTypePlaceholder' },
  allergies: { labelKey: 'patientRegistration.fields.allergies', placeholderKey: 'patientRegistration.fields.allergiesPlaceholder' },
  medicalHistory: {
    labelKey: 'patientRegistration.fields.medicalHistory',
    placeholderKey: 'patientRegistration.fields.medicalHistoryPlaceholder',
  },
};

export const genderLabelKeys: Record<Gender, string> = {
  male: 'patientRegistration.fields.male',
  female: 'patientRegistration.fields.female',
  other: 'patientRegistration.fields.other',
};

export const registrationBloodTypes = ['A+', 'A-', 'B+', 'B-', 'AB+', 'AB-', 'O+', 'O-'] as const;

export const requiredPatientFields = [
  'firstName',
  'lastName',
  'personalNumber',
  'dateOfBirth',
  'gender',
  'phone',
  'city',
] as const satisfies ReadonlyArray<keyof PatientFormValues>;

// A field of spaces counts as filled.
export function missingRequiredFields(values: PatientFormValues): Set<keyof PatientFormValues> {
  return new Set(requiredPatientFields.filter((field) => values[field] === ''));
}

// The texts of the patient form, as addPatient takes them; nothing is trimmed.
export interface PatientFormValues {
  firstName: string;
  lastName: string;
  personalNumber: string;
  dateOfBirth: string;
  gender: string;
  email: string;
  phone: string;
  city: string;
  bloodType: string;
  allergies: string;
  medicalHistory: string;
}

export const emptyPatientForm: PatientFormValues = {
  firstName: '',
  lastName: '',
  personalNumber: '',
  dateOfBirth: '',
  gender: '',
  email: '',
  phone: '',
  city: '',
  bloodType: '',
  allergies: '',
  medicalHistory: '',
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

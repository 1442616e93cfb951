import { expect, it } from 'vitest';
import { emptyPatientForm, missingRequiredFields } from './patientFormValues';

it('counts a field of spaces as filled and names every empty required field', () => {
  const missing = missingRequiredFields({ ...emptyPatientForm, firstName: '   ', email: '' });
  expect([...missing]).toEqual(['lastName', 'personalNumber', 'dateOfBirth', 'gender', 'phone', 'city']);
});

it('starts as the eleven texts that addPatient takes, each empty', () => {
  const fields = ['firstName', 'lastName', 'personalNumber', 'dateOfBirth', 'gender', 'email', 'phone', 'city',
    'bloodType', 'allergies', 'medicalHistory'];
  expect(fields).toHaveLength(11);
  expect(Object.entries(emptyPatientForm)).toEqual(fields.map((field) => [field, '']));
});

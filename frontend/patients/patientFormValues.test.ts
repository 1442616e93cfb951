import { expect, it } from 'vitest';
import { emptyPatientForm, missingRequiredFields } from './patientFormValues';

it('counts a field of spaces as filled and names every empty required field', () => {
  const missing = missingRequiredFields({ ...emptyPatientForm, firstName: '   ', email: '' });
  expect([...missing]).toEqual(['lastName', 'personalNumber', 'dateOfBirth', 'gender', 'phone', 'city']);
});

import { expect, it } from 'vitest';
import { emptyPatientForm, filterPhone, missingRequiredFields } from './patientFormValues';

it.each([
  ['+383 44 123 456', '+38344123456'],
  ['(044) 123-456', '044123-456'],
  ['044.123.456', '044123456'],
  ['+1 (555) 123-4567', '+1555123-4567'],
  ['abc', ''],
  ['٠٤٤ 12', '12'],
])('the phone filter turns %j into %j', (typed, kept) => {
  expect(filterPhone(typed)).toBe(kept);
});

it('counts a field of spaces as filled and names every empty required field', () => {
  const missing = missingRequiredFields({ ...emptyPatientForm, firstName: '   ', email: '' });
  expect([...missing]).toEqual(['lastName', 'personalNumber', 'dateOfBirth', 'gender', 'phone', 'city']);
});

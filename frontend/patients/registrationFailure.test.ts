import { expect, it } from 'vitest';
import { registrationFailureKey } from './registrationFailure';

const duplicate = 'patientRegistration.messages.duplicatePersonalNumber';
const generic = 'patientRegistration.messages.error';

it.each([
  ['the plug-in text', 'error returned from database: (code: 2067) UNIQUE constraint failed: patients.personal_number', duplicate],
  ['an error object', new Error('UNIQUE constraint failed: patients.personal_number'), duplicate],
  ['another text', 'database is locked', generic],
  ['lower-case words', 'unique constraint failed', generic],
  ['no text at all', { code: 2067 }, generic],
  ['nothing', undefined, generic],
])('%s gives the right message', (_, failure, key) => {
  expect(registrationFailureKey(failure)).toBe(key);
});

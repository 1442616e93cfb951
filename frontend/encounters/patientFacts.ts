import { localDateOf, readStoredDate } from '../shared/storedDate';

type Translate = (key: string) => string;

// male and female are translated; any other stored value is shown as stored.
export function genderText(gender: string, t: Translate): string {
  if (gender === 'male') return t('patientRegistration.fields.male');
  if (gender === 'female') return t('patientRegistration.fields.female');
  return gender;
}

// The stored calendar date in the system locale's numeric form, the same day in every time zone.
export function birthDateText(dateOfBirth: string): string {
  const date = readStoredDate(dateOfBirth);
  return date ? localDateOf(date).toLocaleDateString() : dateOfBirth;
}

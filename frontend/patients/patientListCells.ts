import { localDateOf, readStoredDate } from '../shared/storedDate';

export const PATIENT_PAGE_SIZE = 20;

export function totalPages(count: number): number {
  return Math.max(1, Math.ceil(count / PATIENT_PAGE_SIZE));
}

// The stored calendar date in the locale's numeric form; text that is no date is shown unchanged.
export function listDateOfBirth(stored: string | null): string {
  if (!stored) return '';
  const date = readStoredDate(stored);
  return date ? localDateOf(date).toLocaleDateString() : stored;
}

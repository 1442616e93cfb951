import { readStoredDateTime } from '../shared/storedDate';

// The stored created_at digits in the locale's default date-and-time form, as they stand: formatting
// them as a UTC moment in UTC keeps even an hour that the local clock skips.
export function createdAtText(createdAt: string | null): string {
  const stored = readStoredDateTime(createdAt);
  if (!stored) return createdAt ?? '';
  const moment = new Date(0);
  moment.setUTCFullYear(stored.year, stored.month - 1, stored.day);
  moment.setUTCHours(stored.hour, stored.minute, stored.second, 0);
  return moment.toLocaleString(undefined, { timeZone: 'UTC' });
}

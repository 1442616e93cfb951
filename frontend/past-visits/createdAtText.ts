import { readStoredDateTime } from '../shared/storedDate';

// The fields toLocaleString() gives by default. One formatter serves every row: building one per
// call costs the web view about 1.5 ms, which a page of twenty rows would pay twenty times.
const DEFAULT_DATE_AND_TIME = new Intl.DateTimeFormat(undefined, {
  year: 'numeric',
  month: 'numeric',
  day: 'numeric',
  hour: 'numeric',
  minute: 'numeric',
  second: 'numeric',
  timeZone: 'UTC',
});

// The stored created_at digits in the locale's default date-and-time form, as they stand: formatting
// them as a UTC moment in UTC keeps even an hour that the local clock skips.
export function createdAtText(createdAt: string | null): string {
  const stored = readStoredDateTime(createdAt);
  if (!stored) return createdAt ?? '';
  const moment = new Date(0);
  moment.setUTCFullYear(stored.year, stored.month - 1, stored.day);
  moment.setUTCHours(stored.hour, stored.minute, stored.second, 0);
  return DEFAULT_DATE_AND_TIME.format(moment);
}

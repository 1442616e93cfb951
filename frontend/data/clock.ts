import { toDateKey, twoDigits } from '../shared/dateDigits';

// The current local minute in the form of `scheduled_at` (YYYY-MM-DDTHH:MM).
export function localMinuteNow(): string {
  const now = new Date();
  return `${toDateKey(now)}T${twoDigits(now.getHours())}:${twoDigits(now.getMinutes())}`;
}

// The current UTC calendar date, YYYY-MM-DD.
export function utcDateToday(): string {
  return new Date().toISOString().slice(0, 10);
}

// Stored dates are texts: YYYY-MM-DD (a calendar date), or the leading date of a timestamp such as
// created_at ("YYYY-MM-DD HH:MM:SS") or scheduled_at ("YYYY-MM-DDTHH:MM"). Read the digits; never
// `new Date('YYYY-MM-DD')`, which is UTC midnight and shows the day before west of UTC.
export interface CalendarDate {
  year: number;
  month: number; // 1..12
  day: number; // 1..31
}

const leadingDate = /^(\d{4})-(\d{2})-(\d{2})/;

export function readStoredDate(text: string | null | undefined): CalendarDate | null {
  const match = text ? leadingDate.exec(text) : null;
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  if (month < 1 || month > 12 || day < 1 || day > 31) return null;
  return { year, month, day };
}

// The same calendar date at local midnight, for the locale's date formatting.
export function localDateOf(date: CalendarDate): Date {
  const local = new Date(date.year, date.month - 1, date.day);
  local.setFullYear(date.year);
  return local;
}

// A stored timestamp read from its digits: created_at ("YYYY-MM-DD HH:MM:SS") or scheduled_at
// ("YYYY-MM-DDTHH:MM", no seconds).
export interface StoredDateTime extends CalendarDate {
  hour: number;
  minute: number;
  second: number;
}

const leadingTime = /^\d{4}-\d{2}-\d{2}[ T](\d{2}):(\d{2})(?::(\d{2}))?/;

export function readStoredDateTime(text: string | null | undefined): StoredDateTime | null {
  const date = readStoredDate(text);
  const match = date && text ? leadingTime.exec(text) : null;
  if (!date || !match) return null;
  const [hour, minute, second] = [Number(match[1]), Number(match[2]), Number(match[3] ?? 0)];
  if (hour > 23 || minute > 59 || second > 59) return null;
  return { ...date, hour, minute, second };
}

// The moment whose local clock shows the stored digits.
export function localMomentOf(stored: StoredDateTime): Date {
  const local = localDateOf(stored);
  local.setHours(stored.hour, stored.minute, stored.second, 0);
  return local;
}

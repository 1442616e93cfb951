// Dates and times written with their digits, as they are stored: no locale, no time zone.
export const twoDigits = (n: number): string => String(n).padStart(2, '0');

// The local calendar date of `date`, YYYY-MM-DD.
export function toDateKey(date: Date): string {
  return `${String(date.getFullYear()).padStart(4, '0')}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;
}

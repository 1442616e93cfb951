// The current local minute in the form of `scheduled_at` (YYYY-MM-DDTHH:MM).
export function localMinuteNow(): string {
  const now = new Date();
  const two = (n: number) => String(n).padStart(2, '0');
  const year = String(now.getFullYear()).padStart(4, '0');
  return `${year}-${two(now.getMonth() + 1)}-${two(now.getDate())}T${two(now.getHours())}:${two(now.getMinutes())}`;
}

// The current UTC calendar date, YYYY-MM-DD.
export function utcDateToday(): string {
  return new Date().toISOString().slice(0, 10);
}

// Dates and times of the week calendar, all in local time. `scheduledAt` texts are local
// YYYY-MM-DDTHH:MM (a blank may stand for the "T") and are read from their digits, never parsed as dates.
// Every function returns a new value and changes none of its arguments.
import { toDateKey, twoDigits } from '../shared/dateDigits';
import { DEFAULT_DURATION_MINUTES } from '../shared/visitDuration';

export { DEFAULT_DURATION_MINUTES, toDateKey };

// Fixed English in both languages.
export const weekdayAbbreviations = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'] as const;
export const monthAbbreviations = [
  'Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec',
] as const;

// The same local time of day, `days` calendar days later: across a daylight-saving change a
// midnight stays a midnight, where adding 24-hour steps would not.
export function addDays(date: Date, days: number): Date {
  const moved = new Date(date.getTime());
  moved.setDate(moved.getDate() + days);
  return moved;
}

export function startOfWeek(date: Date): Date {
  const weekday = date.getDay();
  const monday = addDays(date, weekday === 0 ? -6 : 1 - weekday);
  monday.setHours(0, 0, 0, 0);
  return monday;
}

export function weekDates(monday: Date): Date[] {
  return Array.from({ length: 7 }, (_, i) => addDays(monday, i));
}

// Monday's weekday index 0 … Sunday's 6, into weekdayAbbreviations.
export function weekdayIndex(date: Date): number {
  return (date.getDay() + 6) % 7;
}

export function formatWeekRange(monday: Date): string {
  const sunday = addDays(monday, 6);
  const monthDay = (date: Date) => `${monthAbbreviations[date.getMonth()]} ${date.getDate()}`;
  return `${monthDay(monday)} – ${monthDay(sunday)}, ${sunday.getFullYear()}`;
}

function withT(scheduledAt: string): string {
  return scheduledAt.replace(' ', 'T');
}

export interface PlacedVisit {
  scheduledAt: string | null;
  durationMinutes?: number | null;
}

// The visits that occupy the slot starting at hour:minute of `day`: those whose span
// [start, start + duration) holds the slot's start.
export function visitsInSlot<V extends PlacedVisit>(visits: readonly V[], day: Date, hour: number, minute: number): V[] {
  const dayKey = toDateKey(day);
  const slotStart = hour * 60 + minute;
  return visits.filter((visit) => {
    if (!visit.scheduledAt) return false;
    const text = withT(visit.scheduledAt);
    const t = text.indexOf('T');
    if (t < 0 || text.slice(0, t) !== dayKey) return false;
    const [hours, minutes = '0'] = text.slice(t + 1).split(':');
    const start = parseInt(hours, 10) * 60 + parseInt(minutes, 10);
    const end = start + (visit.durationMinutes ?? DEFAULT_DURATION_MINUTES);
    return start <= slotStart && slotStart < end;
  });
}

export function isPastSlot(day: Date, hour: number, minute: number): boolean {
  const slotStart = new Date(day.getTime());
  slotStart.setHours(hour, minute, 0, 0);
  return slotStart.getTime() < Date.now();
}

export function isToday(day: Date): boolean {
  return toDateKey(day) === toDateKey(new Date());
}

// No wrap at midnight: 23:30 plus 45 is 24:15.
export function addMinutesToTime(time: string, minutes: number): string {
  const [hours = 0, mins = 0] = time.split(':').map((part) => Number(part) || 0);
  const total = hours * 60 + mins + minutes;
  return `${twoDigits(Math.floor(total / 60))}:${twoDigits(total % 60)}`;
}

export function formatTimeOfDay(scheduledAt: string): string {
  const text = withT(scheduledAt);
  const t = text.indexOf('T');
  return t < 0 ? '' : text.slice(t + 1, t + 6);
}

export function formatTimeRange(scheduledAt: string, durationMinutes: number = DEFAULT_DURATION_MINUTES): string {
  const text = withT(scheduledAt);
  if (!text.includes('T')) return text;
  const start = formatTimeOfDay(text);
  return `${start} – ${addMinutesToTime(start, durationMinutes)}`;
}

export function formatShortDate(scheduledAt: string): string {
  const [year, month, day] = withT(scheduledAt).split('T')[0].split('-').map((part) => parseInt(part, 10));
  return `${monthAbbreviations[(month || 1) - 1]} ${day || 1}, ${year}`;
}

// The title of a slot's list of visits: 09:15 — Tue 14.
export function slotTitle(day: Date, label: string): string {
  return `${label} — ${weekdayAbbreviations[weekdayIndex(day)]} ${day.getDate()}`;
}

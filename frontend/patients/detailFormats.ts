import type { Visit } from '../data';
import { twoDigits } from '../shared/dateDigits';
import { localMomentOf, readStoredDateTime } from '../shared/storedDate';
import { DEFAULT_DURATION_MINUTES } from '../shared/visitDuration';

const monthAbbreviations = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

// "May 7, 2025" from the leading YYYY-MM-DD of a stored date or time; an unreadable text is shown as it is.
export function formatShortDate(text: string | null | undefined): string {
  const match = text ? /^(\d{4})-(\d{2})-(\d{2})/.exec(text) : null;
  if (!match) return text ?? '';
  const month = monthAbbreviations[Number(match[2]) - 1] ?? '';
  return `${month} ${Number(match[3])}, ${match[1]}`;
}

// "10:30 – 11:30"; the end is not wrapped at midnight (23:30 + 60 gives 24:30).
export function formatVisitTimeRange(visit: Pick<Visit, 'scheduledAt' | 'durationMinutes'>): string {
  const text = visit.scheduledAt ?? '';
  const at = text.indexOf('T');
  if (at < 0) return text;
  const start = text.slice(at + 1, at + 6);
  const [hours, minutes] = start.split(':').map(Number);
  const end = hours * 60 + minutes + (visit.durationMinutes || DEFAULT_DURATION_MINUTES);
  return `${start} – ${twoDigits(Math.floor(end / 60))}:${twoDigits(end % 60)}`;
}

export function patientInitials(firstName: string, lastName: string): string {
  return `${firstName.charAt(0)}${lastName.charAt(0)}`.toUpperCase();
}

export interface SplitVisits {
  upcoming: Visit[];
  past: Visit[];
}

// Upcoming: still scheduled and later than now. A scheduled visit without a time is neither.
export function splitVisits(visits: Visit[], now: Date): SplitVisits {
  const split: SplitVisits = { upcoming: [], past: [] };
  for (const visit of visits) {
    if (visit.status !== 'scheduled') {
      split.past.push(visit);
      continue;
    }
    // A scheduled time is local time: its digits are read as such.
    const stored = readStoredDateTime(visit.scheduledAt);
    if (stored === null) continue;
    (localMomentOf(stored).getTime() > now.getTime() ? split.upcoming : split.past).push(visit);
  }
  return split;
}

const SUMMARY_LENGTH = 80;

export function encounterSummary(assessment: string | null, subjective: string | null): string {
  const text = assessment || subjective;
  if (!text) return '—';
  return text.length > SUMMARY_LENGTH ? `${text.slice(0, SUMMARY_LENGTH)}…` : text;
}

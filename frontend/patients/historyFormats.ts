import { toDateKey, twoDigits } from '../shared/dateDigits';
import { readStoredDate } from '../shared/storedDate';
import { prescriptionDetails, type PrescriptionLine } from './prescriptionLines';

const monthNames = [
  'January', 'February', 'March', 'April', 'May', 'June',
  'July', 'August', 'September', 'October', 'November', 'December',
];

// "07 March 2025" from the leading YYYY-MM-DD; an unreadable text is printed as it is.
export function formatDocumentDate(text: string | null | undefined): string {
  const date = readStoredDate(text);
  if (!date) return text ?? '';
  return `${twoDigits(date.day)} ${monthNames[date.month - 1]} ${String(date.year).padStart(4, '0')}`;
}

// Today's local calendar date, printed like the stored ones.
export function printedToday(now: Date): string {
  return formatDocumentDate(toDateKey(now));
}

// The SOAP rows in print order; each letter is the initial of its English label.
export const historySoapSections = [
  { key: 'subjective', letter: 'S', label: 'Subjective' },
  { key: 'objective', letter: 'O', label: 'Objective' },
  { key: 'assessment', letter: 'A', label: 'Assessment' },
  { key: 'plan', letter: 'P', label: 'Plan' },
] as const;

export function historyTitle(encounterCount: number): string {
  return `Clinical History  (${encounterCount} encounter${encounterCount === 1 ? '' : 's'})`;
}

// Beside the drug: "500mg  ·  3x daily  —  after meals".
export function historyPrescriptionText(line: PrescriptionLine): string {
  const details = prescriptionDetails(line, '  ·  ');
  return line.note ? `${details}  —  ${line.note}` : details;
}

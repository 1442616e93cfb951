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
  return `${String(date.day).padStart(2, '0')} ${monthNames[date.month - 1]} ${String(date.year).padStart(4, '0')}`;
}

// Today's local calendar date, printed like the stored ones.
export function printedToday(now: Date): string {
  const two = (n: number) => String(n).padStart(2, '0');
  return formatDocumentDate(`${String(now.getFullYear()).padStart(4, '0')}-${two(now.getMonth() + 1)}-${two(now.getDate())}`);
}

export function historyTitle(encounterCount: number): string {
  return `Clinical History  (${encounterCount} encounter${encounterCount === 1 ? '' : 's'})`;
}

// Beside the drug: "500mg  ·  3x daily  —  after meals".
export function historyPrescriptionText(line: PrescriptionLine): string {
  const details = prescriptionDetails(line, '  ·  ');
  return line.note ? `${details}  —  ${line.note}` : details;
}

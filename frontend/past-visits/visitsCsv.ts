import type { EncounterListItem, PrescriptionItem } from '../data';
import { twoDigits } from '../shared/dateDigits';
import { readStoredDate, readStoredDateTime } from '../shared/storedDate';
import { prescriptionListOf } from './prescriptionList';

export const visitsCsvColumns = [
  'Date & Time',
  'Patient',
  'Phone',
  'Subjective',
  'Objective',
  'Assessment',
  'Plan',
  'Prescriptions',
] as const;

export interface VisitsCsv {
  text: string;
  count: number;
}

export function csvQuote(value: string | null | undefined): string {
  return `"${(value ?? '').replaceAll('"', '""')}"`;
}

// From and To are YYYY-MM-DD or empty. The stored digits are local time, so comparing the date part
// of created_at with them is the same as comparing with 00:00:00 of From and 23:59:59 of To.
export function buildVisitsCsv(encounters: EncounterListItem[], from: string, to: string): VisitsCsv {
  const selected = encounters.filter((encounter) => isWithin(encounter.createdAt, from, to));
  const lines = [visitsCsvColumns, ...selected.map(csvFields)].map((fields) => fields.map(csvQuote).join(','));
  return { text: lines.join('\n'), count: selected.length };
}

export function visitsCsvFileName(from: string, to: string): string {
  const range = from && to ? `${from}_${to}` : from || to || 'all';
  return `visits-${range}.csv`;
}

function isWithin(createdAt: string | null, from: string, to: string): boolean {
  if (!from && !to) return true;
  if (!createdAt || !readStoredDate(createdAt)) return false;
  const day = createdAt.slice(0, 10);
  return (!from || day >= from) && (!to || day <= to);
}

function csvFields(encounter: EncounterListItem): Array<string | null> {
  return [
    csvDateTime(encounter.createdAt),
    encounter.patientName,
    encounter.phone,
    encounter.subjective,
    encounter.objective,
    encounter.assessment,
    encounter.plan,
    prescriptionListOf(encounter.prescriptions).map(prescriptionText).join('; '),
  ];
}

// 07/03/2025 09:30, from the stored digits as they stand.
function csvDateTime(createdAt: string | null): string {
  const stored = readStoredDateTime(createdAt);
  if (!stored) return '';
  return `${twoDigits(stored.day)}/${twoDigits(stored.month)}/${String(stored.year).padStart(4, '0')} ${twoDigits(stored.hour)}:${twoDigits(stored.minute)}`;
}

function prescriptionText(item: PrescriptionItem): string {
  return [item.drug, item.dose, item.instructions, item.frequency, item.duration].filter((part) => part).join(' ');
}

import type { PrescriptionItem } from '../data';
import { readJsonArray } from '../shared/readJsonArray';

// The stored prescriptions text of an encounter as a list. Text that does not parse, or that is not
// an array, gives none; elements that are not objects are left out.
export function prescriptionListOf(text: string | null): PrescriptionItem[] {
  return readJsonArray(text).filter(
    (item): item is PrescriptionItem => typeof item === 'object' && item !== null && !Array.isArray(item),
  );
}

// The line under a drug: its instructions, else (older lines) its notes, else frequency and duration.
export function prescriptionSummary(item: PrescriptionItem): string {
  if (item.instructions != null) return item.instructions;
  if (item.notes != null) return item.notes;
  return [item.frequency, item.duration].filter((part) => part).join(' · ');
}

import type { PrescriptionItem } from '../data';

// The note under a prescription line. Lines of older encounters may carry notes, or frequency and
// duration, instead of instructions; a fallback applies only where a member is missing, so a line
// whose instructions are "" has no note.
export function prescriptionNote(item: PrescriptionItem): string {
  if (item.instructions != null) return item.instructions;
  if (item.notes != null) return item.notes;
  return [item.frequency, item.duration].filter((part) => part).join('  ·  ');
}

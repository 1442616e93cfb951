import { readJsonArray } from '../shared/readJsonArray';

// The lines of an encounter's prescriptions text (a JSON array). New lines carry instructions;
// older ones frequency, duration and notes. Anything that is not a JSON array gives no lines.
export interface PrescriptionLine {
  drug: string;
  dose: string;
  frequency: string;
  duration: string;
  // The instructions, or the notes of an older line without instructions.
  note: string;
}

export function readPrescriptionLines(text: string | null | undefined): PrescriptionLine[] {
  return readJsonArray(text).flatMap((element: unknown) => {
    const line = lineOf(element);
    return line ? [line] : [];
  });
}

// Only a restored backup can hold an element that is no object: a bare text or number stands as
// the drug; anything else is left out.
function lineOf(element: unknown): PrescriptionLine | null {
  if (typeof element === 'string' || typeof element === 'number')
    return { drug: String(element), dose: '', frequency: '', duration: '', note: '' };
  if (typeof element !== 'object' || element === null || Array.isArray(element)) return null;
  const item = element as Record<string, unknown>;
  return {
    drug: textOf(item.drug),
    dose: textOf(item.dose),
    frequency: textOf(item.frequency),
    duration: textOf(item.duration),
    note: textOf(item.instructions) || textOf(item.notes),
  };
}

function textOf(value: unknown): string {
  return typeof value === 'string' || typeof value === 'number' ? String(value) : '';
}

// Dose, frequency and duration, those present, joined by `separator`.
export function prescriptionDetails(line: PrescriptionLine, separator: string): string {
  return [line.dose, line.frequency, line.duration].filter((part) => part !== '').join(separator);
}

import type { PrescriptionItem } from '../data';

// The offered names that begin with the text exactly as typed, blanks included, ignoring letter
// case; in the offered order, so the most used come first. None while the trimmed text is empty.
export function matchingDrugs(offered: readonly string[], text: string): string[] {
  if (text.trim() === '') return [];
  const typed = text.toLowerCase();
  return offered.filter((name) => name.toLowerCase().startsWith(typed));
}

// The name the field would complete to: the highlighted match, else the first, if longer than the text.
export function completionOf(matches: readonly string[], highlighted: number, text: string): string | null {
  const candidate = highlighted >= 0 ? matches[highlighted] : matches[0];
  return candidate !== undefined && candidate.length > text.length ? candidate : null;
}

export interface DrugFieldState {
  matches: readonly string[];
  highlighted: number;
  completion: string | null;
}

// What a key in the drug field does. `handled` keys keep their default (caret moves, focus moves,
// form submission) from happening.
export type DrugKeyEffect =
  | { kind: 'none' }
  | { kind: 'highlight'; index: number }
  | { kind: 'take'; name: string }
  | { kind: 'addLine' }
  | { kind: 'closeList' };

export function drugFieldKey(key: string, { matches, highlighted, completion }: DrugFieldState): DrugKeyEffect {
  switch (key) {
    case 'ArrowDown':
      return matches.length > 0 ? { kind: 'highlight', index: Math.min(highlighted + 1, matches.length - 1) } : none;
    case 'ArrowUp':
      return { kind: 'highlight', index: highlighted >= 0 ? highlighted - 1 : -1 };
    case 'Tab':
      if (highlighted >= 0) return { kind: 'take', name: matches[highlighted] };
      return completion !== null ? { kind: 'take', name: completion } : none;
    case 'Enter':
      return highlighted >= 0 ? { kind: 'take', name: matches[highlighted] } : { kind: 'addLine' };
    case 'Escape':
      return { kind: 'closeList' };
    default:
      return none;
  }
}

const none: DrugKeyEffect = { kind: 'none' };

// The line that "Add Prescription" would add now: none without a drug.
export function pendingLine(drug: string, dose: string, instructions: string): PrescriptionItem | null {
  const name = drug.trim();
  if (name === '') return null;
  const note = instructions.trim();
  return note === '' ? { drug: name, dose: dose.trim() } : { drug: name, dose: dose.trim(), instructions: note };
}

import { describe, expect, it } from 'vitest';
import { enTranslation } from './en';
import { sqTranslation } from './sq';

type Tree = { [name: string]: string | Tree };

function leaves(tree: Tree, prefix = ''): Map<string, string> {
  const found = new Map<string, string>();
  for (const [name, value] of Object.entries(tree)) {
    const key = prefix + name;
    if (typeof value === 'string') found.set(key, value);
    else for (const [k, v] of leaves(value, key + '.')) found.set(k, v);
  }
  return found;
}

function placeholders(text: string): string[] {
  return [...text.matchAll(/\{\{\s*([^}]*?)\s*\}\}/g)].map((m) => m[1]).sort();
}

const sq = leaves(sqTranslation);
const en = leaves(enTranslation);

const namespaceCounts: Record<string, number> = {
  nav: 1,
  home: 15,
  update: 9,
  patientRegistration: 34,
  patientList: 20,
  patientDetail: 18,
  scheduleVisit: 42,
  encounter: 73,
  pastVisits: 7,
  settings: 51,
  about: 7,
  closing: 2,
  validation: 4,
};

const placeholderNames = ['count', 'date', 'drug', 'encounters', 'page', 'patients', 'pct', 'total', 'version', 'visits'];

describe('text tables', () => {
  it('hold the same 283 keys in the 13 namespaces', () => {
    expect([...sq.keys()].sort()).toEqual([...en.keys()].sort());
    expect(sq.size).toBe(283);
    const counted: Record<string, number> = {};
    for (const key of sq.keys()) {
      const namespace = key.split('.')[0];
      counted[namespace] = (counted[namespace] ?? 0) + 1;
    }
    expect(counted).toEqual(namespaceCounts);
  });

  it('have keys of two or three parts and a text for every key', () => {
    for (const table of [sq, en]) {
      for (const [key, text] of table) {
        expect(key.split('.').length, key).toBeGreaterThanOrEqual(2);
        expect(key.split('.').length, key).toBeLessThanOrEqual(3);
        expect(text.trim(), key).not.toBe('');
      }
    }
  });

  it('use the same placeholders in both languages, from the known names', () => {
    for (const [key, sqText] of sq) {
      const names = placeholders(sqText);
      expect(names, key).toEqual(placeholders(en.get(key)!));
      for (const name of names) expect(placeholderNames, key).toContain(name);
    }
  });

  it('hold the texts the screens draw with their typographic characters', () => {
    expect(en.get('update.downloadingPct')).toBe('Downloading update… {{pct}}%');
    expect(sq.get('scheduleVisit.newVisitFor')).toBe('Vizitë e re — {{date}}');
    expect(sq.get('settings.buttons.saved')).toBe('Ruajtur ✓');
    expect(en.get('encounter.vitals.spo2')).toBe('SpO₂');
  });
});

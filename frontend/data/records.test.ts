import { expect, it } from 'vitest';
import { placeOf } from './records';
import type { Column } from './tables';

const column = (type: string, defaultWhenMissing?: true): Column => ({ name: 'c', type, created: false, defaultWhenMissing });

it.each([
  ['a column without a fallback', column('INTEGER NOT NULL DEFAULT 15'), '$3'],
  ['a number default', column('INTEGER NOT NULL DEFAULT 15', true), 'COALESCE($3, 15)'],
  ['the current time', column('DATETIME DEFAULT CURRENT_TIMESTAMP', true), 'COALESCE($3, CURRENT_TIMESTAMP)'],
  ['a text with blanks and a quote', column("TEXT NOT NULL DEFAULT 'not given, o''clock' COLLATE NOCASE", true), "COALESCE($3, 'not given, o''clock')"],
  ['an empty text', column("TEXT NOT NULL DEFAULT ''", true), "COALESCE($3, '')"],
])('places %s', (_what, given, place) => {
  expect(placeOf(given, 3)).toBe(place);
});

it('refuses a fallback to a default the column does not declare', () => {
  expect(() => placeOf(column('TEXT', true), 1)).toThrow('c has no default to fall back to');
});

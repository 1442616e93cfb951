import { expect, it } from 'vitest';
import { genderAbbreviation } from './genderAbbreviation';
import { listDateOfBirth, totalPages } from './patientListCells';

it.each([
  [0, 1],
  [1, 1],
  [20, 1],
  [21, 2],
  [100000, 5000],
])('%i patients make %i pages', (count, pages) => {
  expect(totalPages(count)).toBe(pages);
});

it.each([
  ['male', 'M'],
  ['female', 'F'],
  ['other', 'other'],
  ['', ''],
  [null, ''],
])('gender %j is shown as %j', (gender, shown) => {
  expect(genderAbbreviation(gender)).toBe(shown);
});

it('shows a stored date of birth as that calendar date, and other text unchanged', () => {
  const shown = listDateOfBirth('1990-05-17');
  expect(shown).toBe(new Date(1990, 4, 17).toLocaleDateString());
  expect(listDateOfBirth('17.05.1990')).toBe('17.05.1990');
  expect(listDateOfBirth('')).toBe('');
});

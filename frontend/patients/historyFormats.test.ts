import { expect, it } from 'vitest';
import { formatDocumentDate, historyTitle, printedToday } from './historyFormats';

it.each([
  ['2025-03-07', '07 March 2025'],
  ['1990-05-17', '17 May 1990'],
  ['2025-12-31 23:59:59', '31 December 2025'],
  ['2025-01-01T00:00', '01 January 2025'],
  ['', ''],
  [null, ''],
  ['sometime', 'sometime'],
])('formatDocumentDate(%j) is %j', (text, printed) => {
  expect(formatDocumentDate(text)).toBe(printed);
});

it('prints today as the local calendar date', () => {
  expect(printedToday(new Date(2026, 0, 5, 23, 59))).toBe('05 January 2026');
});

it.each([
  [0, 'Clinical History  (0 encounters)'],
  [1, 'Clinical History  (1 encounter)'],
  [3, 'Clinical History  (3 encounters)'],
])('the history title for %i', (count, title) => {
  expect(historyTitle(count)).toBe(title);
});

import { expect, it } from 'vitest';
import { progressCounts } from './importProgressLine';

it.each([
  [0, 0, '0 / 0 (0%)'],
  [0, 120, '0 / 120 (0%)'],
  [50, 120, '50 / 120 (42%)'],
  [1, 200, '1 / 200 (1%)'],
  [1, 400, '1 / 400 (0%)'],
  [1234, 1234, '1,234 / 1,234 (100%)'],
  [9999, 10000, '9,999 / 10,000 (100%)'],
  [12300, 1234567, '12,300 / 1,234,567 (1%)'],
])('%i of %i reads %s in English', (done, total, text) => {
  expect(progressCounts(done, total, 'en-US')).toBe(text);
});

it('groups digits as the locale does', () => {
  expect(progressCounts(1234, 5000, 'de-DE')).toBe('1.234 / 5.000 (25%)');
});

import { describe, expect, it } from 'vitest';
import { localDateOf, readStoredDate, readStoredDateTime } from './storedDate';

describe('readStoredDate', () => {
  it.each([
    ['1990-05-17', { year: 1990, month: 5, day: 17 }],
    ['2025-03-07 05:00:00', { year: 2025, month: 3, day: 7 }],
    ['2025-12-31T23:45', { year: 2025, month: 12, day: 31 }],
    ['', null],
    [null, null],
    ['17/05/1990', null],
    ['1990-13-01', null],
  ])('%s', (text, expected) => {
    expect(readStoredDate(text)).toEqual(expected);
  });

  it('gives the same calendar day at local midnight', () => {
    const local = localDateOf({ year: 1990, month: 5, day: 17 });
    expect([local.getFullYear(), local.getMonth(), local.getDate(), local.getHours()]).toEqual([1990, 4, 17, 0]);
  });
});

describe('readStoredDateTime', () => {
  it.each([
    ['2025-03-07 09:30:05', { year: 2025, month: 3, day: 7, hour: 9, minute: 30, second: 5 }],
    ['2025-12-31T23:45', { year: 2025, month: 12, day: 31, hour: 23, minute: 45, second: 0 }],
    ['2025-03-07', null],
    ['2025-03-07 24:00:00', null],
    [null, null],
  ])('%s', (text, expected) => {
    expect(readStoredDateTime(text)).toEqual(expected);
  });
});

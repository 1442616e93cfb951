// Runs in Europe/Berlin (its own test project sets TZ), where a week step crosses a daylight-saving change.
import { describe, expect, it } from 'vitest';
import { addDays, formatWeekRange, startOfWeek, toDateKey, weekDates } from './calendarTime';

describe('week steps in Europe/Berlin', () => {
  it('really runs in that zone', () => {
    expect(Intl.DateTimeFormat().resolvedOptions().timeZone).toBe('Europe/Berlin');
    expect(new Date(2025, 0, 15).getTimezoneOffset()).toBe(-60);
    expect(new Date(2025, 6, 15).getTimezoneOffset()).toBe(-120);
  });

  it.each([
    ['into summer time', new Date(2025, 2, 24), ['2025-03-31', 'Mar 31 – Apr 6, 2025']],
    ['out of summer time', new Date(2025, 9, 20), ['2025-10-27', 'Oct 27 – Nov 2, 2025']],
  ])('steps %s and back by calendar weeks, staying at 00:00', (_change, monday, [nextKey, nextLabel]) => {
    const next = addDays(monday, 7);
    expect([next.getHours(), next.getMinutes()]).toEqual([0, 0]);
    expect(next.getTime() - monday.getTime()).not.toBe(7 * 24 * 3600 * 1000);
    expect(toDateKey(next)).toBe(nextKey);
    expect(formatWeekRange(next)).toBe(nextLabel);
    expect(startOfWeek(next)).toEqual(next);
    const back = addDays(next, -7);
    expect(back).toEqual(monday);
    expect(weekDates(monday).map((day) => day.getHours())).toEqual([0, 0, 0, 0, 0, 0, 0]);
    expect(new Set(weekDates(monday).map(toDateKey)).size).toBe(7);
  });

  it('finds the Monday of the day after each change', () => {
    expect(toDateKey(startOfWeek(new Date(2025, 2, 30, 12)))).toBe('2025-03-24');
    expect(toDateKey(startOfWeek(new Date(2025, 9, 26, 2, 30)))).toBe('2025-10-20');
  });
});

import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  addMinutesToTime,
  formatShortDate,
  formatTimeOfDay,
  formatTimeRange,
  formatWeekRange,
  isPastSlot,
  slotTitle,
  startOfWeek,
  toDateKey,
  visitsInSlot,
  weekDates,
} from './calendarTime';
import { daySlots, firstScrollTop } from './weekGrid';

const at = (y: number, m: number, d: number, h = 0, min = 0, s = 0, ms = 0) => new Date(y, m - 1, d, h, min, s, ms);

describe('startOfWeek', () => {
  it.each([
    ['a Sunday evening', at(2025, 3, 9, 21, 30), at(2025, 3, 3)],
    ['a Monday at 00:00', at(2025, 3, 3), at(2025, 3, 3)],
    ['a Monday just before midnight', at(2025, 3, 3, 23, 59, 59, 999), at(2025, 3, 3)],
    ['a Saturday', at(2025, 3, 8, 12), at(2025, 3, 3)],
    ['a Thursday across a year end', at(2026, 1, 1, 9), at(2025, 12, 29)],
  ])('of %s is the Monday at 00:00:00.000', (_when, date, monday) => {
    const before = date.getTime();
    expect(startOfWeek(date)).toEqual(monday);
    expect(date.getTime()).toBe(before);
  });
});

describe('week labels and date keys', () => {
  it.each([
    [at(2025, 3, 3), 'Mar 3 – Mar 9, 2025'],
    [at(2025, 12, 29), 'Dec 29 – Jan 4, 2026'],
    [at(2025, 3, 31), 'Mar 31 – Apr 6, 2025'],
  ])('formatWeekRange of %s', (monday, label) => {
    expect(formatWeekRange(monday)).toBe(label);
  });

  it('loads the week of 29 December with bounds in two years', () => {
    const days = weekDates(at(2025, 12, 29));
    expect(days.map(toDateKey)).toEqual([
      '2025-12-29', '2025-12-30', '2025-12-31', '2026-01-01', '2026-01-02', '2026-01-03', '2026-01-04',
    ]);
    expect(toDateKey(at(2025, 12, 29, 23, 59))).toBe('2025-12-29');
  });

  it('titles a slot with its time, weekday and day of the month', () => {
    expect(slotTitle(at(2025, 1, 14), '09:15')).toBe('09:15 — Tue 14');
  });
});

describe('visitsInSlot', () => {
  const day = at(2025, 3, 7);
  const visit = (id: number, scheduledAt: string | null, durationMinutes?: number | null) => ({ id, scheduledAt, durationMinutes });
  const slotsOf = (v: ReturnType<typeof visit>) =>
    daySlots.filter(({ hour, minute }) => visitsInSlot([v], day, hour, minute).length > 0).map((s) => s.label);

  it.each([
    ['60 minutes at 09:00', visit(1, '2025-03-07T09:00', 60), ['09:00', '09:15', '09:30', '09:45']],
    ['15 minutes at 09:10 (first shown in the next slot)', visit(1, '2025-03-07T09:10', 15), ['09:15']],
    ['a blank in place of the T', visit(1, '2025-03-07 09:00', 30), ['09:00', '09:15']],
    ['no duration (15 minutes)', visit(1, '2025-03-07T19:45', null), ['19:45']],
    ['30 minutes at 06:45', visit(1, '2025-03-07T06:45', 30), ['07:00']],
    ['15 minutes at 06:45', visit(1, '2025-03-07T06:45', 15), []],
    ['0 minutes', visit(1, '2025-03-07T10:00', 0), []],
    ['between two slot starts', visit(1, '2025-03-07T10:02', 10), []],
    ['at 20:00', visit(1, '2025-03-07T20:00', 60), []],
    ['45 minutes at 19:45', visit(1, '2025-03-07T19:45', 45), ['19:45']],
    ['another day', visit(1, '2025-03-08T09:00', 15), []],
    ['no time part', visit(1, '2025-03-07', 15), []],
    ['no start', visit(1, null, 15), []],
    ['an empty start', visit(1, '', 15), []],
  ])('places %s', (_what, v, slots) => {
    expect(slotsOf(v)).toEqual(slots);
  });

  it('shows however many visits overlap, in the order of the list', () => {
    const first = visit(1, '2025-03-07T09:00', 30);
    const second = visit(2, '2025-03-07T09:15', 15);
    const visits = [first, second];
    expect(visitsInSlot(visits, day, 9, 0)).toEqual([first]);
    expect(visitsInSlot(visits, day, 9, 15)).toEqual([first, second]);
    expect(visitsInSlot(visits, day, 9, 30)).toEqual([]);
  });
});

describe('isPastSlot', () => {
  afterEach(() => vi.useRealTimers());

  it('is past once the slot has begun, by the local clock', () => {
    vi.useFakeTimers({ now: at(2025, 3, 7, 9, 20) });
    const today = at(2025, 3, 7, 15);
    expect(isPastSlot(today, 9, 15)).toBe(true);
    expect(isPastSlot(today, 9, 30)).toBe(false);
    expect(isPastSlot(at(2025, 3, 6), 19, 45)).toBe(true);
    expect(isPastSlot(at(2025, 3, 8), 7, 0)).toBe(false);
    expect(today).toEqual(at(2025, 3, 7, 15));
  });

  it('is not past at the very moment the slot starts', () => {
    vi.useFakeTimers({ now: at(2025, 3, 7, 9, 15) });
    expect(isPastSlot(at(2025, 3, 7), 9, 15)).toBe(false);
  });
});

describe('time texts', () => {
  it.each([
    ['19:45', 120, '21:45'],
    ['23:30', 45, '24:15'],
    ['09:00', 15, '09:15'],
    ['9', 30, '09:30'],
  ])('addMinutesToTime(%s, %i) is %s', (time, minutes, result) => {
    expect(addMinutesToTime(time, minutes)).toBe(result);
  });

  it.each([
    ['2025-03-07T09:00', 60, '09:00 – 10:00'],
    ['2025-03-07 19:45', 45, '19:45 – 20:30'],
    ['2025-03-07T09:15', undefined, '09:15 – 09:30'],
    ['2025-03-07', 30, '2025-03-07'],
  ])('formatTimeRange(%s, %s) is %s', (text, duration, result) => {
    expect(formatTimeRange(text, duration)).toBe(result);
  });

  it.each([
    ['2025-03-07T09:15', '09:15'],
    ['2025-03-07 09:15', '09:15'],
    ['2025-03-07', ''],
  ])('formatTimeOfDay(%s) is "%s"', (text, result) => {
    expect(formatTimeOfDay(text)).toBe(result);
  });

  it.each([
    ['2025-03-07T09:00', 'Mar 7, 2025'],
    ['2025-12-25 10:00', 'Dec 25, 2025'],
    ['2026-01-01', 'Jan 1, 2026'],
    ['2026', 'Jan 1, 2026'],
  ])('formatShortDate(%s) is %s', (text, result) => {
    expect(formatShortDate(text)).toBe(result);
  });
});

describe('the grid', () => {
  it('has 52 slots from 07:00 to 19:45', () => {
    expect(daySlots).toHaveLength(52);
    expect(daySlots[0]).toEqual({ hour: 7, minute: 0, label: '07:00' });
    expect(daySlots[1].label).toBe('07:15');
    expect(daySlots[51]).toEqual({ hour: 19, minute: 45, label: '19:45' });
  });

  it.each([
    [at(2025, 3, 7, 12, 0), 440],
    [at(2025, 3, 7, 6, 30), 0],
    [at(2025, 3, 7, 8, 10), (70 / 15) * 28 - 120],
  ])('starts the body scrolled at %s by %d px', (now, top) => {
    expect(firstScrollTop(now)).toBeCloseTo(top);
  });
});

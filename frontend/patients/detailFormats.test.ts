import { describe, expect, it } from 'vitest';
import type { Visit } from '../data';
import { encounterSummary, formatShortDate, formatVisitTimeRange, patientInitials, splitVisits } from './detailFormats';

it.each([
  ['2025-05-07T10:30', 'May 7, 2025'],
  ['2025-03-01 23:30:00', 'Mar 1, 2025'],
  ['1990-12-17', 'Dec 17, 1990'],
  ['2025-13-01', ' 1, 2025'],
  ['', ''],
  [null, ''],
  ['17.05.1990', '17.05.1990'],
])('formatShortDate(%j) is %j', (text, shown) => {
  expect(formatShortDate(text)).toBe(shown);
});

it.each([
  ['2025-05-07T09:15', 30, '09:15 – 09:45'],
  ['2025-05-07T17:45', 120, '17:45 – 19:45'],
  ['2025-05-07T10:30', 60, '10:30 – 11:30'],
  ['2025-05-07T23:30', 60, '23:30 – 24:30'],
  ['2025-05-07T10:30', 0, '10:30 – 10:45'],
  ['2025-05-07', 30, '2025-05-07'],
])('formatVisitTimeRange(%s, %i min) is %s', (scheduledAt, durationMinutes, shown) => {
  expect(formatVisitTimeRange({ scheduledAt, durationMinutes })).toBe(shown);
});

it.each([
  ['ana', 'berisha', 'AB'],
  ['Élise', 'çela', 'ÉÇ'],
  ['', 'Berisha', 'B'],
])('patientInitials(%j, %j) is %j', (first, last, initials) => {
  expect(patientInitials(first, last)).toBe(initials);
});

describe('splitVisits', () => {
  const visit = (id: number, scheduledAt: string | null, status: Visit['status'] = 'scheduled') =>
    ({ id, scheduledAt, status, durationMinutes: 15 }) as Visit;

  it('splits at the present moment of the local clock, keeping the loaded order', () => {
    const now = new Date(2025, 4, 7, 12, 0);
    const visits = [
      visit(1, '2025-05-07T18:00'),
      visit(2, '2025-05-07T12:00'),
      visit(3, '2025-05-07T12:01'),
      visit(4, '2025-05-07T11:00'),
      visit(5, '2025-06-01T09:00', 'cancelled'),
      visit(6, '2025-04-01T09:00', 'completed'),
      visit(7, null),
      visit(8, null, 'completed'),
      visit(9, '2025-05-07T25:00'),
      visit(10, '2025-05-07 18:30'),
    ];
    const { upcoming, past } = splitVisits(visits, now);
    expect(upcoming.map((v) => v.id)).toEqual([1, 3, 10]);
    expect(past.map((v) => v.id)).toEqual([2, 4, 5, 6, 8]);
  });
});

it.each([
  ['A'.repeat(120), 'S', `${'A'.repeat(80)}…`],
  ['', 'S'.repeat(100), `${'S'.repeat(80)}…`],
  [null, 'S'.repeat(80), 'S'.repeat(80)],
  ['short', 'S', 'short'],
  ['', '', '—'],
  [null, null, '—'],
])('the summary of assessment %j and subjective %j', (assessment, subjective, shown) => {
  expect(encounterSummary(assessment, subjective)).toBe(shown);
});

import { describe, expect, it } from 'vitest';
import { createdAtText } from './createdAtText';

describe('createdAtText', () => {
  it.each([
    ['2025-03-07 00:30:00', Date.UTC(2025, 2, 7, 0, 30, 0)],
    // An hour that Europe's clocks skip stays as stored.
    ['2025-03-30 02:30:15', Date.UTC(2025, 2, 30, 2, 30, 15)],
    ['1999-12-31 23:59:59', Date.UTC(1999, 11, 31, 23, 59, 59)],
  ])('writes %s as the locale writes that moment by default', (stored, moment) => {
    expect(createdAtText(stored)).toBe(new Date(moment).toLocaleString(undefined, { timeZone: 'UTC' }));
  });

  it('gives what cannot be read as it stands, and nothing for none', () => {
    expect(createdAtText('yesterday')).toBe('yesterday');
    expect(createdAtText(null)).toBe('');
  });
});

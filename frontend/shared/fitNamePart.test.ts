import { describe, expect, it } from 'vitest';
import { fitNamePart } from './fitNamePart';

const bytes = (text: string) => new TextEncoder().encode(text).length;

describe('fitNamePart', () => {
  it.each([
    ['a short name stays whole', 'Ana-Maria', 'visit--2026-03-05.html', 'Ana-Maria'],
    ['exactly the room left stays whole', 'a'.repeat(233), 'visit--2026-03-05.html', 'a'.repeat(233)],
    ['one byte more loses a character', 'a'.repeat(234), 'visit--2026-03-05.html', 'a'.repeat(233)],
    ['two-byte letters are never split', 'Ë'.repeat(130), 'visit--2026-03-05.html', 'Ë'.repeat(116)],
    ['a letter and its combining mark stay together', 'E\u0308'.repeat(100), 'x'.repeat(22), 'E\u0308'.repeat(77)],
    ['a joined emoji stays whole', 'a'.repeat(240) + '👩‍👩‍👧', 'x'.repeat(10), 'a'.repeat(240)],
  ])('%s', (_, part, around, fitted) => {
    expect(fitNamePart(part, around)).toBe(fitted);
    expect(bytes(fitted) + bytes(around)).toBeLessThanOrEqual(255);
  });
});

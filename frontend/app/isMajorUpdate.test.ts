import { describe, expect, it } from 'vitest';
import { isMajorUpdate } from './isMajorUpdate';

describe('isMajorUpdate', () => {
  it.each([
    ['1.8.2', '1.9.0', false],
    ['1.8.2', '2.0.0', true],
    ['1.8.2', '10.0.0', true],
    ['9.1.0', '10.0.0', true],
    ['1.8.2', '0.9.0', false],
    ['1.8.2', '2-beta', true],
    ['1.8.2', '1-beta.3', false],
    ['1.8.2', 'next', false],
    ['next', '1.0.0', true],
    ['1.8.2', '', false],
  ])('running %s, offered %s → %s', (current, offered, major) => {
    expect(isMajorUpdate(current, offered)).toBe(major);
  });
});

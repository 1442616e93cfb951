import { describe, expect, it } from 'vitest';
import { downloadPercentage } from './downloadPercentage';

describe('downloadPercentage', () => {
  it.each([
    ['nothing reported yet', null, null],
    ['no length announced', { downloaded: 5000, total: null }, null],
    ['a length of 0', { downloaded: 5000, total: 0 }, null],
    ['the start', { downloaded: 0, total: 1000 }, 0],
    ['a quarter', { downloaded: 250, total: 1000 }, 25],
    ['a half rounded up', { downloaded: 1, total: 8 }, 13],
    ['a half that division first would round down', { downloaded: 23, total: 40 }, 58],
    ['just under a half', { downloaded: 49, total: 1000 }, 5],
    ['all of it', { downloaded: 1000, total: 1000 }, 100],
    ['more bytes than announced', { downloaded: 2500, total: 1000 }, 100],
  ])('%s', (_case, progress, shown) => {
    expect(downloadPercentage(progress)).toBe(shown);
  });
});

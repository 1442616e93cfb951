import { describe, expect, it } from 'vitest';
import { naturalRegion } from './cropToDataUrl';
import { initialCrop } from './initialCrop';

describe('initialCrop', () => {
  it.each([
    ['a wide picture, square crop: the height limits it', 600, 300, 1, { x: 150, y: 0, width: 300, height: 300 }],
    ['a tall picture, square crop: 90 % of the width', 300, 600, 1, { x: 15, y: 165, width: 270, height: 270 }],
    ['a square picture, square crop', 400, 400, 1, { x: 20, y: 20, width: 360, height: 360 }],
    ['a wide crop on a wide picture: 90 % of the width fits', 600, 300, 3, { x: 30, y: 60, width: 540, height: 180 }],
    // 90 % of 300 at 1:2 is 540 high; the height gives 100 wide.
    ['a tall crop on a wide picture', 300, 200, 0.5, { x: 100, y: 0, width: 100, height: 200 }],
    ['a wide crop on a square picture', 400, 400, 2, { x: 20, y: 110, width: 360, height: 180 }],
  ])('%s', (_case, width, height, aspect, expected) => {
    const crop = initialCrop(width, height, aspect);
    for (const [side, value] of Object.entries(expected)) expect(crop[side as keyof typeof crop]).toBeCloseTo(value, 9);
  });

  it('never reaches outside the picture', () => {
    for (const [width, height, aspect] of [[100, 1000, 4], [1000, 100, 0.25], [37, 41, 1.7], [1, 1, 1]]) {
      const crop = initialCrop(width, height, aspect);
      expect(crop.x).toBeGreaterThanOrEqual(0);
      expect(crop.y).toBeGreaterThanOrEqual(0);
      expect(crop.x + crop.width).toBeLessThanOrEqual(width + 1e-9);
      expect(crop.y + crop.height).toBeLessThanOrEqual(height + 1e-9);
      expect(crop.width / crop.height).toBeCloseTo(aspect, 9);
    }
  });
});

describe('naturalRegion', () => {
  it.each([
    // A 600 × 300 view of a 1,200 × 600 picture with its crop at 150, 0, 300 × 300.
    ['a wide picture', { x: 25, y: 0, width: 50, height: 100 }, [1200, 600], { x: 300, y: 0, width: 600, height: 600 }],
    ['a tall picture', { x: 5, y: 27.5, width: 90, height: 45 }, [300, 600], { x: 15, y: 165, width: 270, height: 270 }],
    ['a picture smaller than the target', { x: 10, y: 10, width: 50, height: 25 }, [50, 100], { x: 5, y: 10, width: 25, height: 25 }],
  ])('%s', (_case, percent, [width, height], expected) => {
    expect(naturalRegion(percent, { width, height })).toEqual(expected);
  });
});

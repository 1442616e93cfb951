import { afterEach, expect, it, vi } from 'vitest';
import { oncePerFrame } from './oncePerFrame';

const frames: FrameRequestCallback[] = [];
vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => frames.push(callback));
afterEach(() => void (frames.length = 0));
const drawFrame = () => frames.splice(0).forEach((callback) => callback(0));

it('shows only the latest value of each frame, and nothing between frames', () => {
  const shown: number[] = [];
  const report = oncePerFrame((value: number) => shown.push(value));
  report(1);
  report(2);
  report(3);
  expect(shown).toEqual([]);
  drawFrame();
  expect(shown).toEqual([3]);
  drawFrame();
  expect(shown).toEqual([3]);
  report(4);
  drawFrame();
  expect(shown).toEqual([3, 4]);
});

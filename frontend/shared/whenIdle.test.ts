import { afterEach, beforeEach, expect, it, vi } from 'vitest';

const calls = vi.hoisted(() => ({ lastAt: 0 }));
vi.mock('../bridge/invoke', () => ({ lastCallActivity: () => calls.lastAt }));

const { whenIdle } = await import('./whenIdle');

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'performance'] });
  vi.stubGlobal('requestAnimationFrame', (draw: () => void) => setTimeout(draw, 16));
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

it('waits for a frame and then for 100 ms in which no call went out or came back', async () => {
  let idle = false;
  calls.lastAt = performance.now();
  void whenIdle().then(() => (idle = true));

  await vi.advanceTimersByTimeAsync(60);
  calls.lastAt = performance.now();
  await vi.advanceTimersByTimeAsync(90);
  expect(idle).toBe(false);

  await vi.advanceTimersByTimeAsync(40);
  expect(idle).toBe(true);
});

it('after a quiet stretch, resolves once the next frame has been drawn', async () => {
  let idle = false;
  calls.lastAt = performance.now() - 1000;
  void whenIdle().then(() => (idle = true));
  await vi.advanceTimersByTimeAsync(10);
  expect(idle).toBe(false);
  await vi.advanceTimersByTimeAsync(10);
  expect(idle).toBe(true);
});

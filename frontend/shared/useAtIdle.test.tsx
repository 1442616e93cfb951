// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import { expect, it, vi } from 'vitest';

const idle = vi.hoisted(() => ({ reached: () => {} }));
vi.mock('./whenIdle', () => ({ whenIdle: () => new Promise<void>((resolve) => (idle.reached = resolve)) }));

const { useAtIdle } = await import('./useAtIdle');

it('prepares once the page is idle, while the screen is still shown', async () => {
  const prepare = vi.fn(async () => {});
  renderHook(() => useAtIdle(prepare));
  expect(prepare).not.toHaveBeenCalled();
  idle.reached();
  await vi.waitFor(() => expect(prepare).toHaveBeenCalledTimes(1));
});

it('prepares nothing for a screen left before the page was idle', async () => {
  const prepare = vi.fn(async () => {});
  const { unmount } = renderHook(() => useAtIdle(prepare));
  unmount();
  idle.reached();
  await new Promise((resolve) => setTimeout(resolve, 0));
  expect(prepare).not.toHaveBeenCalled();
});

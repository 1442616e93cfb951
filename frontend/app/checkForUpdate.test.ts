import { afterEach, describe, expect, it, vi } from 'vitest';
import { checkForUpdate } from './checkForUpdate';

const invoke = vi.hoisted(() => vi.fn());
vi.mock('../bridge/invoke', () => ({ invoke }));

afterEach(() => {
  invoke.mockReset();
  vi.restoreAllMocks();
});

describe('checkForUpdate', () => {
  it('asks the updater with empty arguments and keeps the resource id of an offer', async () => {
    const answer = { rid: 3, currentVersion: '1.8.2', version: '1.9.0', date: '2026-01-02', body: 'notes', rawJson: { version: '1.9.0' } };
    invoke.mockResolvedValue(answer);
    await expect(checkForUpdate()).resolves.toEqual(answer);
    expect(invoke).toHaveBeenCalledWith('plugin:updater|check', {});
  });

  it('yields null when nothing is offered', async () => {
    invoke.mockResolvedValue(null);
    await expect(checkForUpdate()).resolves.toBeNull();
  });

  it('yields null and warns once when the check fails', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    invoke.mockRejectedValue('endpoint unreachable');
    await expect(checkForUpdate()).resolves.toBeNull();
    expect(warn.mock.calls).toEqual([['[updater] check failed:', 'endpoint unreachable']]);
  });
});

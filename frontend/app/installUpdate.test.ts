import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { DownloadEvent } from './installUpdate';
import { installUpdate } from './installUpdate';
import type { UpdateOffer } from './updateOffer';

vi.mock('../bridge/channel', () => ({
  Channel: class {
    constructor(readonly onmessage: (message: unknown) => void) {}
  },
}));
const invoke = vi.hoisted(() => vi.fn());
vi.mock('../bridge/invoke', () => ({ invoke }));

const offer: UpdateOffer = { rid: 7, currentVersion: '1.8.2', version: '1.9.0', date: null, body: null, rawJson: {} };

// The download command plays the given channel messages, then answers as told.
function downloadSends(messages: DownloadEvent[], outcome: Promise<unknown> = Promise.resolve(null)) {
  invoke.mockImplementation((command: string, args: { onEvent?: { onmessage: (m: DownloadEvent) => void } }) => {
    if (command === 'plugin:updater|download_and_install') {
      messages.forEach((message) => args.onEvent!.onmessage(message));
      return outcome;
    }
    return Promise.resolve(null);
  });
}

beforeEach(() => invoke.mockReset());

describe('installUpdate', () => {
  it('reports the progress of every message, then asks for the restart', async () => {
    downloadSends([
      { event: 'Started', data: { contentLength: 300 } },
      { event: 'Progress', data: { chunkLength: 100 } },
      { event: 'Progress', data: { chunkLength: 200 } },
      { event: 'Finished' },
    ]);
    const reports: unknown[] = [];
    await installUpdate(offer, (progress) => reports.push(progress));

    expect(reports).toEqual([
      { downloaded: 0, total: 300 },
      { downloaded: 100, total: 300 },
      { downloaded: 300, total: 300 },
      { downloaded: 300, total: 300 },
    ]);
    expect(invoke.mock.calls.map(([command]) => command)).toEqual([
      'plugin:updater|download_and_install',
      'plugin:process|restart',
    ]);
    expect(invoke.mock.calls[0][1]).toMatchObject({ rid: 7 });
    expect(invoke.mock.calls[1][1]).toEqual({});
  });

  it('reports no total when the download announces no length', async () => {
    downloadSends([{ event: 'Started', data: {} }, { event: 'Progress', data: { chunkLength: 10 } }]);
    const reports: unknown[] = [];
    await installUpdate(offer, (progress) => reports.push(progress));
    expect(reports).toEqual([
      { downloaded: 0, total: null },
      { downloaded: 10, total: null },
    ]);
  });

  it('fails with the download failure and never restarts', async () => {
    downloadSends([{ event: 'Started', data: { contentLength: 10 } }], Promise.reject('signature mismatch'));
    await expect(installUpdate(offer, () => {})).rejects.toBe('signature mismatch');
    expect(invoke).toHaveBeenCalledTimes(1);
  });

  it('fails with the restart failure', async () => {
    invoke.mockImplementation((command: string) =>
      command === 'plugin:process|restart' ? Promise.reject('restart refused') : Promise.resolve(null),
    );
    await expect(installUpdate(offer, () => {})).rejects.toBe('restart refused');
  });
});

// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { UpdateOffer, UpdateProgress } from './updateOffer';
import { UpdateDialog } from './UpdateDialog';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));
const trackEvent = vi.hoisted(() => vi.fn());
vi.mock('../shared/trackEvent', () => ({ trackEvent }));
const installUpdate = vi.hoisted(() => vi.fn());
vi.mock('./installUpdate', () => ({ installUpdate }));

// One try of installUpdate, finished from the test.
interface InstallTry {
  report: (progress: UpdateProgress) => void;
  succeed: () => void;
  fail: (failure: unknown) => void;
}

let tries: InstallTry[];
beforeEach(() => {
  tries = [];
  installUpdate.mockImplementation(
    (_offer: UpdateOffer, onProgress: (progress: UpdateProgress) => void) =>
      new Promise<void>((resolve, reject) => {
        tries.push({ report: onProgress, succeed: () => resolve(), fail: reject });
      }),
  );
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  trackEvent.mockReset();
  installUpdate.mockReset();
});

const offerOf = (version: string): UpdateOffer => ({
  rid: 1,
  currentVersion: '1.8.2',
  version,
  date: null,
  body: null,
  rawJson: {},
});

function open(version: string) {
  const onDismiss = vi.fn();
  const user = userEvent.setup();
  render(<UpdateDialog update={offerOf(version)} onDismiss={onDismiss} />);
  return { onDismiss, user };
}

const button = (name: string) => screen.queryByRole('button', { name });
const clickOutside = (user: ReturnType<typeof userEvent.setup>) =>
  user.click(document.querySelector('.fui-DialogSurface__backdrop')!);

async function failTry(user: ReturnType<typeof userEvent.setup>, primary: string) {
  await user.click(button(primary)!);
  await act(async () => tries.at(-1)!.fail('download failed'));
}

describe('UpdateDialog offering a minor update', () => {
  it('shows the offer with both buttons and no mandatory note', () => {
    open('1.9.0');
    expect(screen.getByText('update.title')).toBeInTheDocument();
    expect(screen.getByText('update.body {"version":"1.9.0"}')).toBeInTheDocument();
    expect(screen.queryByText('update.mandatoryNote')).toBeNull();
    expect(button('update.later')).toBeInTheDocument();
    expect(button('update.updateNow')).toBeInTheDocument();
  });

  it.each([
    ['update.later', (user: ReturnType<typeof userEvent.setup>) => user.click(button('update.later')!)],
    ['Escape', (user: ReturnType<typeof userEvent.setup>) => user.keyboard('{Escape}')],
    ['a click outside', clickOutside],
  ])('is put off by %s', async (_how, putOff) => {
    const { onDismiss, user } = open('1.9.0');
    await putOff(user);
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });

  it('cannot be put off while downloading', async () => {
    const { onDismiss, user } = open('1.9.0');
    await user.click(button('update.updateNow')!);
    await user.keyboard('{Escape}');
    await clickOutside(user);
    expect(onDismiss).not.toHaveBeenCalled();
    expect(screen.queryAllByRole('button')).toHaveLength(0);
  });

  it('shows the download with the percentage only once a length is announced', async () => {
    const { user } = open('1.9.0');
    await user.click(button('update.updateNow')!);
    expect(screen.getByText('update.downloading')).toBeInTheDocument();

    act(() => tries[0].report({ downloaded: 0, total: 400 }));
    expect(screen.getByText('update.downloadingPct {"pct":0}')).toBeInTheDocument();
    act(() => tries[0].report({ downloaded: 100, total: 400 }));
    expect(screen.getByText('update.downloadingPct {"pct":25}')).toBeInTheDocument();
  });

  it('sends started and completed and stays downloading while the application restarts', async () => {
    const { user } = open('1.9.0');
    await user.click(button('update.updateNow')!);
    await act(async () => tries[0].succeed());
    expect(trackEvent.mock.calls).toEqual([
      ['update_started', { version: '1.9.0', major: 0 }],
      ['update_completed', { version: '1.9.0' }],
    ]);
    expect(screen.getByText('update.downloading')).toBeInTheDocument();
  });

  it('shows the failure, logs it, and offers later and retry', async () => {
    const { onDismiss, user } = open('1.9.0');
    await failTry(user, 'update.updateNow');
    expect(screen.getByText('update.failed')).toBeInTheDocument();
    expect(console.error).toHaveBeenCalledWith('[updater] install failed:', 'download failed');
    expect(trackEvent).toHaveBeenLastCalledWith('update_failed', { version: '1.9.0' });
    await user.click(button('update.later')!);
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });

  it('retries with a second update_started and shows the last progress until the new one starts', async () => {
    const { user } = open('1.9.0');
    await user.click(button('update.updateNow')!);
    act(() => tries[0].report({ downloaded: 30, total: 100 }));
    await act(async () => tries[0].fail('download failed'));

    await user.click(button('update.retry')!);
    expect(installUpdate).toHaveBeenCalledTimes(2);
    expect(trackEvent.mock.calls.filter(([name]) => name === 'update_started')).toHaveLength(2);
    expect(screen.getByText('update.downloadingPct {"pct":30}')).toBeInTheDocument();
  });
});

describe('UpdateDialog offering a major update', () => {
  it.each(['2.0.0', '10.0.0'])('offers %s as required, with no way to put it off', async (version) => {
    const { onDismiss, user } = open(version);
    expect(screen.getByText('update.mandatoryNote')).toBeInTheDocument();
    expect(button('update.later')).toBeNull();
    expect(button('update.updateNow')).toBeInTheDocument();

    await user.keyboard('{Escape}');
    await clickOutside(user);
    expect(onDismiss).not.toHaveBeenCalled();
    expect(screen.getByText('update.title')).toBeInTheDocument();
  });

  it('sends major 1 when started', async () => {
    const { user } = open('2.0.0');
    await user.click(button('update.updateNow')!);
    expect(trackEvent).toHaveBeenCalledWith('update_started', { version: '2.0.0', major: 1 });
  });

  // A machine where installing can never succeed must not be locked out of its records.
  it.each([
    ['update.later', (user: ReturnType<typeof userEvent.setup>) => user.click(button('update.later')!)],
    ['Escape', (user: ReturnType<typeof userEvent.setup>) => user.keyboard('{Escape}')],
    ['a click outside', clickOutside],
  ])('can be put off by %s once installing has failed', async (_how, putOff) => {
    const { onDismiss, user } = open('2.0.0');
    await failTry(user, 'update.updateNow');
    expect(button('update.retry')).toBeInTheDocument();
    await putOff(user);
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });

  it('is locked again while a retry downloads', async () => {
    const { onDismiss, user } = open('2.0.0');
    await failTry(user, 'update.updateNow');
    await user.click(button('update.retry')!);
    await user.keyboard('{Escape}');
    expect(onDismiss).not.toHaveBeenCalled();
    expect(button('update.later')).toBeNull();
  });
});

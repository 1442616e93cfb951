import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { invoke } from '../bridge/invoke';
import { trackEvent, trackScreenView } from './trackEvent';

vi.mock('../bridge/invoke', () => ({ invoke: vi.fn() }));

const command = 'plugin:aptabase|track_event';

function pendingAnswers() {
  const answers: Array<{ accept: () => void; refuse: (error: string) => void }> = [];
  vi.mocked(invoke).mockImplementation(
    () =>
      new Promise((resolve, reject) => {
        answers.push({ accept: () => resolve(null), refuse: reject });
      }),
  );
  return answers;
}

function sentNames(): unknown[] {
  return vi.mocked(invoke).mock.calls.map(([, args]) => (args as { name: string }).name);
}

beforeEach(() => {
  vi.mocked(invoke).mockReset();
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('trackEvent', () => {
  it('sends the name and the properties, and {} when none are given', async () => {
    vi.mocked(invoke).mockResolvedValue(null);

    await trackEvent('visit_scheduled', { linked_patient: 1 });
    await trackEvent('app_started');
    await trackScreenView('past-visits');

    expect(vi.mocked(invoke).mock.calls).toEqual([
      [command, { name: 'visit_scheduled', props: { linked_patient: 1 } }],
      [command, { name: 'app_started', props: {} }],
      [command, { name: 'screen_view', props: { name: 'past-visits' } }],
    ]);
  });

  it('answers a refused command with one console warning naming the event, and nothing else', async () => {
    vi.mocked(invoke).mockRejectedValue('command plugin:aptabase|track_event not allowed');
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});

    await expect(trackEvent('update_failed', { version: '2.0.0' })).resolves.toBeUndefined();

    expect(warn.mock.calls).toEqual([
      ['[analytics] track failed:', 'update_failed', 'command plugin:aptabase|track_event not allowed'],
    ]);
    expect(error).not.toHaveBeenCalled();
    expect(invoke).toHaveBeenCalledOnce();
  });

  it('never throws, not even when the bridge throws at once', async () => {
    vi.mocked(invoke).mockImplementation(() => {
      throw new Error('no bridge');
    });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});

    let started!: Promise<void>;
    expect(() => {
      started = trackEvent('encounter_saved');
    }).not.toThrow();
    await started;

    expect(warn).toHaveBeenCalledWith('[analytics] track failed:', 'encounter_saved', new Error('no bridge'));
  });

  it('sends events started back to back one after the other, in order', async () => {
    const answers = pendingAnswers();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});

    trackEvent('app_started');
    trackScreenView('home');
    const last = trackEvent('update_available', { version: '2.0.0' });

    await vi.waitFor(() => expect(answers).toHaveLength(1));
    expect(sentNames()).toEqual(['app_started']);

    answers[0].refuse('offline');
    await vi.waitFor(() => expect(answers).toHaveLength(2));
    expect(sentNames()).toEqual(['app_started', 'screen_view']);

    answers[1].accept();
    await vi.waitFor(() => expect(answers).toHaveLength(3));
    answers[2].accept();
    await last;

    expect(sentNames()).toEqual(['app_started', 'screen_view', 'update_available']);
    expect(warn).toHaveBeenCalledOnce();
  });
});

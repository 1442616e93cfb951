// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { StrictMode } from 'react';
import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { App } from './App';
import type { UpdateOffer } from './updateOffer';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));
const sent = vi.hoisted(() => [] as unknown[][]);
vi.mock('../shared/trackEvent', () => ({
  trackEvent: (name: string, props?: object) => void sent.push(props ? [name, props] : [name]),
  trackScreenView: (name: string) => void sent.push(['screen_view', { name }]),
}));
const checkForUpdate = vi.hoisted(() => vi.fn());
vi.mock('./checkForUpdate', () => ({ checkForUpdate }));
// The preloading at idle would import the screens' modules ahead of the clicks these tests time.
vi.mock('./preloadScreens', () => ({ preloadScreens: async () => {} }));
// The update check waits for an idle period, which these tests give at once.
vi.mock('../shared/whenIdle', () => ({ whenIdle: async () => {} }));

const fake = vi.hoisted(() => (name: string) => async () => ({ [name]: (await import('./testing/fakeScreen')).fakeScreen(name) }));
vi.mock('../patients/PatientListScreen', fake('PatientListScreen'));
vi.mock('../patients/PatientDetailScreen', fake('PatientDetailScreen'));
vi.mock('../patients/RegisterPatientScreen', fake('RegisterPatientScreen'));
vi.mock('../encounters/NewEncounterScreen', fake('NewEncounterScreen'));
vi.mock('../encounters/EncounterSummaryScreen', fake('EncounterSummaryScreen'));
vi.mock('../schedule/ScheduleScreen', fake('ScheduleScreen'));
// The About screen's module arrives when the test lets it.
const aboutModule = vi.hoisted(() => {
  let release = () => {};
  const ready = new Promise<void>((resolve) => (release = resolve));
  return { ready, release: () => release() };
});
vi.mock('../settings/AboutScreen', async () => {
  await aboutModule.ready;
  return fake('AboutScreen')();
});

const minorOffer: UpdateOffer = { rid: 1, currentVersion: '1.8.2', version: '1.9.0', date: null, body: null, rawJson: {} };

// The check's answer, given when the test says so, once the check has gone out.
let resolveCheck: ((offer: UpdateOffer | null) => void) | undefined;
const answerCheck = async (offer: UpdateOffer | null) => {
  await vi.waitFor(() => expect(resolveCheck).toBeDefined());
  await act(async () => resolveCheck!(offer));
};
beforeEach(() => {
  sent.length = 0;
  resolveCheck = undefined;
  checkForUpdate.mockImplementation(() => new Promise<UpdateOffer | null>((resolve) => (resolveCheck = resolve)));
});
afterEach(() => {
  cleanup();
  checkForUpdate.mockReset();
});

function start() {
  const user = userEvent.setup();
  const view = render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
  return { user, view };
}

// The screens' modules load when they are first shown, so each is looked for until it is there.
const press = async (user: ReturnType<typeof userEvent.setup>, name: string) =>
  user.click(await screen.findByRole('button', { name }));
const shown = (name: string) => screen.findByRole('region', { name });
const value = async (name: string) => JSON.parse((await screen.findByLabelText(name)).textContent!);

describe('App at start', () => {
  it('sends the start events once and checks for an update once, even in strict mode', async () => {
    start();
    await answerCheck(null);
    expect(sent).toEqual([['app_started'], ['screen_view', { name: 'home' }]]);
    expect(checkForUpdate).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('shows Home alone, its six cards in order', () => {
    start();
    expect(screen.queryByRole('button', { name: 'nav.home' })).toBeNull();
    const titles = screen.getAllByText(/^home\.\w+\.title$/).map((title) => title.textContent);
    expect(titles).toEqual([
      'home.newVisit.title',
      'home.schedule.title',
      'home.pastVisits.title',
      'home.patients.title',
      'home.settings.title',
      'home.about.title',
    ]);
  });

  it('offers an update after the start events, until it is put off', async () => {
    const { user } = start();
    await answerCheck(minorOffer);
    expect(sent.at(-1)).toEqual(['update_available', { version: '1.9.0' }]);
    // The dialog's module loads on first use: transforming it may take the test run a while.
    expect(await screen.findByRole('dialog', {}, { timeout: 15000 })).toBeInTheDocument();

    await press(user, 'update.later');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(checkForUpdate).toHaveBeenCalledTimes(1);
  });

  it('says that the window was restarted when the shell reloaded it, until the user moves on', async () => {
    window.history.replaceState(null, '', '/index.html#window-restarted');
    const { user } = start();
    expect(screen.getByText('home.windowRestarted')).toBeInTheDocument();
    await user.click(screen.getByText('home.patients.title'));
    await press(user, 'nav.home');
    expect(screen.getByText('home.title')).toBeInTheDocument();
    expect(screen.queryByText('home.windowRestarted')).toBeNull();

    cleanup();
    window.history.replaceState(null, '', '/index.html');
    start();
    expect(screen.queryByText('home.windowRestarted')).toBeNull();
  });

  it('ignores an offer that arrives after App has gone', async () => {
    const { view } = start();
    await vi.waitFor(() => expect(checkForUpdate).toHaveBeenCalled());
    view.unmount();
    await answerCheck(minorOffer);
    expect(sent.map(([name]) => name)).not.toContain('update_available');
  });
});

describe('App navigation', () => {
  it('sends screen_view from the Home cards and the Home button only', async () => {
    const { user } = start();
    sent.length = 0;

    await user.click(screen.getByText('home.patients.title'));
    expect(await shown('PatientListScreen')).toBeInTheDocument();
    await press(user, 'PatientListScreen.onAddPatient');
    await press(user, 'RegisterPatientScreen.onSuccess');
    await press(user, 'PatientListScreen.onViewPatient');
    expect(await value('PatientDetailScreen.patientId')).toBe(42);
    await press(user, 'PatientDetailScreen.onBack');
    expect(await shown('PatientListScreen')).toBeInTheDocument();
    await press(user, 'nav.home');

    expect(sent).toEqual([
      ['screen_view', { name: 'patients' }],
      ['screen_view', { name: 'home' }],
    ]);
    expect(screen.getByText('home.title')).toBeInTheDocument();
  });

  it('hands the schedule prefill to the form for its opening only', async () => {
    const { user } = start();
    await user.click(screen.getByText('home.schedule.title'));
    await press(user, 'ScheduleScreen.onNewEncounter');
    expect(await value('NewEncounterScreen.initialPatient')).toEqual({
      visitId: 9,
      patientId: 42,
      patientName: 'Ana Berisha',
      phone: '044111222',
    });
    await press(user, 'nav.home');
    await user.click(screen.getByText('home.newVisit.title'));
    expect(await value('NewEncounterScreen.initialPatient')).toBeNull();
  });

  it('shows the saved encounter, then an empty form for the next one', async () => {
    const { user } = start();
    await user.click(screen.getByText('home.newVisit.title'));
    expect(await value('NewEncounterScreen.initialPatient')).toBeNull();
    sent.length = 0;

    await press(user, 'NewEncounterScreen.onSaved');
    expect(sent).toEqual([['encounter_saved']]);
    expect(await value('EncounterSummaryScreen.snapshot')).toMatchObject({ patientName: 'Ana Berisha' });
    await press(user, 'EncounterSummaryScreen.onNewVisit');
    expect(await value('NewEncounterScreen.initialPatient')).toBeNull();
  });

  it("keeps Home on view while a screen's module loads, then shows the screen", async () => {
    const { user } = start();
    await user.click(screen.getByText('home.about.title'));
    expect(screen.getByText('home.title')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'nav.home' })).toBeNull();

    aboutModule.release();
    expect(await shown('AboutScreen')).toBeInTheDocument();
    expect(screen.queryByText('home.title')).toBeNull();
  });

  it('views a patient from the schedule', async () => {
    const { user } = start();
    await user.click(screen.getByText('home.schedule.title'));
    await press(user, 'ScheduleScreen.onViewPatient');
    expect(await value('PatientDetailScreen.patientId')).toBe(42);
  });
});

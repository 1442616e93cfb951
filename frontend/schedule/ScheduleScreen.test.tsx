// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { act, cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Visit } from '../data';
import { ScheduleScreen } from './ScheduleScreen';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));
const trackEvent = vi.hoisted(() => vi.fn());
vi.mock('../shared/trackEvent', () => ({ trackEvent }));
const data = vi.hoisted(() => ({
  initDatabase: vi.fn(),
  getWeekVisits: vi.fn(),
  getUpcomingVisits: vi.fn(),
  getUpcomingVisitsCount: vi.fn(),
  scheduleVisit: vi.fn(),
  cancelVisit: vi.fn(),
  searchPatients: vi.fn(),
}));
vi.mock('../data', () => data);

const visit = (fields: Partial<Visit>): Visit => ({
  id: 7,
  patientName: 'Ana Berisha',
  phone: '044111222',
  scheduledAt: '2026-03-12T09:00',
  durationMinutes: 60,
  status: 'scheduled',
  createdAt: null,
  patientId: 42,
  bp: null,
  heartRate: null,
  temperature: null,
  spo2: null,
  weight: null,
  ...fields,
});

let user: ReturnType<typeof userEvent.setup>;
let alert: ReturnType<typeof vi.fn>;
const onViewPatient = vi.fn();
const onNewEncounter = vi.fn();

beforeEach(() => {
  // From Wednesday 11 March 2026, 09:20 local; only the clock is set, it and the timers run on.
  vi.useFakeTimers({ toFake: ['Date'], shouldAdvanceTime: true });
  vi.setSystemTime(new Date(2026, 2, 11, 9, 20));
  user = userEvent.setup();
  alert = vi.fn();
  vi.stubGlobal('alert', alert);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  data.initDatabase.mockResolvedValue(undefined);
  data.getWeekVisits.mockResolvedValue([]);
  data.getUpcomingVisits.mockResolvedValue([]);
  data.getUpcomingVisitsCount.mockResolvedValue(0);
  data.scheduleVisit.mockResolvedValue(1);
  data.cancelVisit.mockResolvedValue(undefined);
  data.searchPatients.mockResolvedValue([]);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  Object.values(data).forEach((fn) => fn.mockReset());
  [trackEvent, onViewPatient, onNewEncounter].forEach((fn) => fn.mockReset());
});

async function openScreen() {
  const view = render(<ScheduleScreen onViewPatient={onViewPatient} onNewEncounter={onNewEncounter} />);
  await act(async () => {});
  return view;
}
const slot = (container: HTMLElement, key: string) => container.querySelector<HTMLElement>(`[data-slot="${key}"]`)!;
// Between tests in one document the toolkit's focus manager may leave a later dialog marked hidden
// (the browser scenarios see the real thing), so role queries here include hidden elements.
const hidden = true;
const dialog = () => screen.getByRole('dialog', { hidden });
const inDialog = (role: string, name: string | RegExp) => within(dialog()).getByRole(role, { name, hidden });
const noneInDialog = (role: string, name: string) => within(dialog()).queryByRole(role, { name, hidden });
const textbox = (name: string) => inDialog('textbox', new RegExp(name));
// One change per field: typing key by key is slow on a busy machine and shows nothing more here.
async function paste(field: HTMLElement, text: string) {
  await user.click(field);
  await user.paste(text);
}

describe('ScheduleScreen on opening', () => {
  it('loads the shown week and the first upcoming page once the database is open', async () => {
    await openScreen();
    expect(data.getWeekVisits.mock.calls).toEqual([['2026-03-09', '2026-03-16']]);
    expect(data.getUpcomingVisits.mock.calls).toEqual([[0, 20]]);
    expect(screen.getByText('Mar 9 – Mar 15, 2026')).toBeInTheDocument();
  });

  it('loads nothing when the database cannot be opened', async () => {
    data.initDatabase.mockRejectedValue('cannot open');
    await openScreen();
    expect(data.getWeekVisits).not.toHaveBeenCalled();
    expect(screen.getByText('scheduleVisit.noUpcoming')).toBeInTheDocument();
  });
});

describe('booking', () => {
  async function fillAndSubmit(container: HTMLElement) {
    await user.click(slot(container, '2026-03-12 10:00'));
    await screen.findByRole('dialog', { hidden });
    await paste(textbox('scheduleVisit.fields.name'), 'Walk In');
    await paste(textbox('scheduleVisit.fields.phone'), '044 55-x');
    await paste(inDialog('spinbutton', 'scheduleVisit.fields.heartRate'), '0');
    await paste(inDialog('spinbutton', 'scheduleVisit.fields.temperature'), '36.6');
    await user.click(inDialog('button', 'scheduleVisit.buttons.schedule'));
    await act(async () => {});
  }

  it('books with the typed values, sends the event and reads the week and the list again', async () => {
    const { container } = await openScreen();
    await fillAndSubmit(container);
    expect(data.scheduleVisit.mock.calls).toEqual([
      [{ patientName: 'Walk In', phone: '04455-', scheduledAt: '2026-03-12T10:00', durationMinutes: 15, heartRate: 0, temperature: 36.6 }],
    ]);
    expect(trackEvent.mock.calls).toEqual([['visit_scheduled', { linked_patient: 0 }]]);
    expect(screen.queryByRole('dialog', { hidden })).toBeNull();
    expect(data.getWeekVisits).toHaveBeenCalledTimes(2);
    expect(data.getUpcomingVisits.mock.calls).toEqual([
      [0, 20],
      [0, 20],
    ]);
    expect(alert).not.toHaveBeenCalled();
  });

  it('says nothing of a failed reload after a stored booking', async () => {
    const { container } = await openScreen();
    data.getWeekVisits.mockRejectedValue('busy');
    data.getUpcomingVisits.mockRejectedValue('busy');
    await fillAndSubmit(container);
    expect(data.scheduleVisit).toHaveBeenCalledTimes(1);
    expect(alert).not.toHaveBeenCalled();
    expect(screen.queryByRole('dialog', { hidden })).toBeNull();
    expect(console.error).toHaveBeenCalled();
  });

  it('alerts and keeps the dialog with what was typed when the booking fails', async () => {
    const { container } = await openScreen();
    data.scheduleVisit.mockRejectedValue('FOREIGN KEY constraint failed');
    await fillAndSubmit(container);
    await vi.waitFor(() => expect(alert.mock.calls).toEqual([['scheduleVisit.messages.error']]));
    expect(textbox('scheduleVisit.fields.name')).toHaveValue('Walk In');
    expect(inDialog('button', 'scheduleVisit.buttons.schedule')).toBeEnabled();
    expect(trackEvent).not.toHaveBeenCalled();
  });

  it('shows its own message for an empty name, with no native constraint to pre-empt it', async () => {
    const { container } = await openScreen();
    await user.click(slot(container, '2026-03-12 10:00'));
    await screen.findByRole('dialog', { hidden });
    expect(textbox('scheduleVisit.fields.name')).not.toBeRequired();
    expect(textbox('scheduleVisit.fields.phone')).not.toBeRequired();
    for (const spin of within(dialog()).getAllByRole('spinbutton', { hidden })) expect(spin).toHaveAttribute('step', 'any');
    await paste(textbox('scheduleVisit.fields.phone'), '044');
    await user.keyboard('{Enter}');
    expect(within(dialog()).getAllByText('scheduleVisit.required')).toHaveLength(1);
    expect(data.scheduleVisit).not.toHaveBeenCalled();
  });

  it('opens nothing from a past slot', async () => {
    const { container } = await openScreen();
    await user.click(slot(container, '2026-03-11 09:15'));
    expect(screen.queryByRole('dialog', { hidden })).toBeNull();
  });
});

describe('a visit opened from its chip', () => {
  async function openDetails(shown: Visit) {
    data.getWeekVisits.mockResolvedValue([shown]);
    const { container } = await openScreen();
    await user.click(within(slot(container, '2026-03-12 09:30')).getByRole('button'));
    await screen.findByRole('dialog', { hidden });
    return container;
  }

  it('hands the visit to the encounter form and opens its patient', async () => {
    await openDetails(visit({}));
    await user.click(inDialog('button', 'scheduleVisit.buttons.newEncounter'));
    expect(onNewEncounter.mock.calls).toEqual([[{ visitId: 7, patientId: 42, patientName: 'Ana Berisha', phone: '044111222' }]]);
    cleanup();
    await openDetails(visit({}));
    await user.click(inDialog('button', 'scheduleVisit.registeredPatient'));
    expect(onViewPatient.mock.calls).toEqual([[42]]);
  });

  it('leaves patientId out of the prefill of an unlinked visit and offers no patient', async () => {
    await openDetails(visit({ patientId: null }));
    expect(noneInDialog('button', 'scheduleVisit.registeredPatient')).toBeNull();
    await user.click(inDialog('button', 'scheduleVisit.buttons.newEncounter'));
    expect(onNewEncounter.mock.calls[0][0]).toEqual({ visitId: 7, patientName: 'Ana Berisha', phone: '044111222' });
  });

  it('alerts and stays when the cancellation fails, and closes silently when only the reload does', async () => {
    await openDetails(visit({}));
    data.cancelVisit.mockRejectedValueOnce('busy');
    await user.click(inDialog('button', 'scheduleVisit.buttons.cancelVisit'));
    await vi.waitFor(() => expect(alert.mock.calls).toEqual([['scheduleVisit.messages.error']]));
    await vi.waitFor(() => expect(inDialog('button', 'scheduleVisit.buttons.cancelVisit')).toBeEnabled());

    data.getWeekVisits.mockRejectedValue('busy');
    await user.click(inDialog('button', 'scheduleVisit.buttons.cancelVisit'));
    await act(async () => {});
    expect(data.cancelVisit.mock.calls).toEqual([[7], [7]]);
    expect(alert).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('dialog', { hidden })).toBeNull();
  });
});

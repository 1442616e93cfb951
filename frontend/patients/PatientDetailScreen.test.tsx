// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Patient } from '../data';
import { PatientDetailScreen } from './PatientDetailScreen';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));
const data = vi.hoisted(() => ({
  initDatabase: vi.fn(),
  getPatientById: vi.fn(),
  getPatientVisits: vi.fn(),
  getPatientEncounters: vi.fn(),
  updatePatient: vi.fn(),
  cancelVisit: vi.fn(),
  loadClinicProfile: vi.fn(),
}));
vi.mock('../data', () => data);
// Readying the PDF toolkit at idle is no part of what these tests look at; it has its own test.
vi.mock('../shared/useAtIdle', () => ({ useAtIdle: () => {} }));

const patientOf = (id: number, firstName: string) =>
  ({ id, firstName, lastName: 'Berisha', personalNumber: `PN${id}`, dateOfBirth: '1990-05-17', gender: 'female', email: 'a@b.c', phone: '044', city: 'Pejë', bloodType: null, allergies: null, medicalHistory: null, createdAt: '2025-03-01 23:30:00' }) as Patient;

let alert: ReturnType<typeof vi.spyOn>;
let logged: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  data.initDatabase.mockResolvedValue(undefined);
  data.getPatientById.mockImplementation(async (id: number) => patientOf(id, 'Ana'));
  data.getPatientVisits.mockResolvedValue([]);
  data.getPatientEncounters.mockResolvedValue([]);
  alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
  logged = vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  Object.values(data).forEach((mock) => mock.mockReset());
});

async function openEditor() {
  const user = userEvent.setup();
  render(<PatientDetailScreen patientId={1} onBack={() => {}} />);
  await user.click(await screen.findByRole('button', { name: 'patientDetail.edit' }));
  await user.clear(screen.getByDisplayValue('Ana'));
  await user.click(screen.getByRole('textbox', { name: 'patientRegistration.fields.firstName' }));
  await user.paste('Besa');
  return user;
}

describe('saving the editor', () => {
  it('a failed write alerts and keeps the editor with its values', async () => {
    data.updatePatient.mockRejectedValue('database is locked');
    const user = await openEditor();
    await user.click(screen.getByRole('button', { name: 'patientDetail.save' }));
    await vi.waitFor(() => expect(alert).toHaveBeenCalledExactlyOnceWith('patientDetail.messages.saveError'));
    expect(screen.getByDisplayValue('Besa')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'patientDetail.save' })).toBeEnabled();
  });

  it('a failed reload after a good write goes to the console only and keeps the spinner', async () => {
    data.updatePatient.mockResolvedValue(undefined);
    const user = await openEditor();
    data.getPatientById.mockRejectedValue('gone');
    await user.click(screen.getByRole('button', { name: 'patientDetail.save' }));
    await vi.waitFor(() => expect(logged).toHaveBeenCalled());
    expect(alert).not.toHaveBeenCalled();
    expect(data.updatePatient).toHaveBeenCalledWith(1, expect.objectContaining({ firstName: 'Besa', personalNumber: 'PN1', email: 'a@b.c' }));
    expect(screen.getByRole('progressbar')).toBeInTheDocument();
  });
});

it('when the patient changes during a load, the load started last wins', async () => {
  const answers = new Map<number, (patient: Patient) => void>();
  data.getPatientById.mockImplementation((id: number) => new Promise((resolve) => answers.set(id, resolve)));
  const view = render(<PatientDetailScreen patientId={1} onBack={() => {}} />);
  await vi.waitFor(() => expect(answers.has(1)).toBe(true));
  view.rerender(<PatientDetailScreen patientId={2} onBack={() => {}} />);
  await vi.waitFor(() => expect(answers.has(2)).toBe(true));
  await act(async () => answers.get(2)!(patientOf(2, 'Dita')));
  await act(async () => answers.get(1)!(patientOf(1, 'Ana')));
  expect(screen.getByText('Dita Berisha')).toBeInTheDocument();
  expect(screen.queryByText('Ana Berisha')).toBeNull();
});

it('a failed cancellation alerts with the schedule message and leaves the dialog open', async () => {
  data.getPatientVisits.mockResolvedValue([
    { id: 5, scheduledAt: '2999-01-01T09:15', durationMinutes: 30, status: 'scheduled', patientName: 'Ana', phone: '044' },
  ]);
  data.cancelVisit.mockRejectedValue('no');
  const user = userEvent.setup();
  render(<PatientDetailScreen patientId={1} onBack={() => {}} />);
  await user.click(await screen.findByRole('button', { name: 'scheduleVisit.buttons.cancelVisit' }));
  const dialog = await screen.findByRole('dialog');
  expect(dialog).toHaveTextContent('09:15 – 09:45');
  await user.click(screen.getAllByRole('button', { name: 'scheduleVisit.buttons.cancelVisit' }).at(-1)!);
  await vi.waitFor(() => expect(alert).toHaveBeenCalledExactlyOnceWith('scheduleVisit.messages.error'));
  expect(screen.getByRole('dialog')).toBeInTheDocument();
});

it('shows only the not-found text for a missing patient', async () => {
  data.getPatientById.mockResolvedValue(null);
  render(<PatientDetailScreen patientId={9} onBack={() => {}} />);
  expect(await screen.findByText('patientDetail.notFound')).toBeInTheDocument();
  expect(screen.queryByRole('button')).toBeNull();
});

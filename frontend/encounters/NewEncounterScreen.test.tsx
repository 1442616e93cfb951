// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EncounterPrefill } from '../shared/encounterPrefill';
import { NewEncounterScreen } from './NewEncounterScreen';
import { linkedPatient } from './testing/snapshots';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));
const data = vi.hoisted(() => ({
  initDatabase: vi.fn(),
  getPatientById: vi.fn(),
  getPatientByPhone: vi.fn(),
  searchPatients: vi.fn(),
  getDrugs: vi.fn(),
  recordDrugUsage: vi.fn(),
  saveEncounter: vi.fn(),
}));
vi.mock('../data', () => data);
// The patient form has its own tests; here it only reports a registration or a cancel.
vi.mock('../patients/PatientForm', () => ({
  PatientForm: ({ onSuccess, onCancel }: { onSuccess: (id: number) => void; onCancel: () => void }) => (
    <div>
      <button onClick={() => onSuccess(7)}>registered</button>
      <button onClick={onCancel}>cancelled</button>
    </div>
  ),
}));

const match = { id: 7, firstName: 'Arbër', lastName: 'Hoxha', phone: '044123456', personalNumber: '1234567890' };

beforeEach(() => {
  data.initDatabase.mockResolvedValue(undefined);
  data.getPatientById.mockResolvedValue(linkedPatient);
  data.getPatientByPhone.mockResolvedValue(null);
  data.searchPatients.mockResolvedValue([]);
  data.getDrugs.mockResolvedValue([]);
  data.recordDrugUsage.mockResolvedValue(undefined);
  data.saveEncounter.mockResolvedValue(1);
  vi.spyOn(window, 'alert').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  for (const operation of Object.values(data)) operation.mockReset();
});

function open(initialPatient: EncounterPrefill | null = null) {
  const onSaved = vi.fn();
  render(<NewEncounterScreen initialPatient={initialPatient} onSaved={onSaved} />);
  return { onSaved, user: userEvent.setup() };
}

const nameField = () => screen.getByPlaceholderText('encounter.fields.namePlaceholder');
const phoneField = () => screen.getByPlaceholderText('encounter.fields.phonePlaceholder');
const save = () => screen.getByRole('button', { name: 'encounter.buttons.save' });

describe('NewEncounterScreen', () => {
  it('links the prefill patient, keeps the visit texts disabled, and saves with the visit and patient', async () => {
    const { onSaved, user } = open({ visitId: 9, patientId: 7, patientName: 'Arbri H.', phone: '044999' });
    expect(await screen.findByText('⚠ patientRegistration.fields.allergies: Penicillin')).toBeInTheDocument();
    expect(nameField()).toHaveValue('Arbri H.');
    expect(nameField()).toBeDisabled();
    expect(phoneField()).toHaveValue('044999');
    expect(phoneField()).toBeDisabled();
    await user.type(screen.getByPlaceholderText('encounter.vitals.heartRatePlaceholder'), '0');
    await user.click(save());
    await waitFor(() => expect(onSaved).toHaveBeenCalledTimes(1));
    expect(data.saveEncounter).toHaveBeenCalledWith({
      visitId: 9,
      patientId: 7,
      patientName: 'Arbri H.',
      phone: '044999',
      subjective: '',
      objective: '',
      assessment: '',
      plan: '',
      heartRate: 0,
    });
    expect(onSaved.mock.calls[0][0]).toMatchObject({ linkedPatient: match, fullLinkedPatient: linkedPatient, heartRate: 0 });
  });

  it('forgets the visit and the link on Reset', async () => {
    const { user } = open({ visitId: 9, patientId: 7, patientName: 'Arbri H.', phone: '044999' });
    await screen.findByTestId('linked-patient');
    await user.click(screen.getByRole('button', { name: 'encounter.buttons.reset' }));
    expect(screen.queryByTestId('linked-patient')).toBeNull();
    expect(nameField()).toHaveValue('');
    await user.type(nameField(), 'Ana Berisha');
    await user.type(phoneField(), '044111');
    await user.click(save());
    await waitFor(() => expect(data.saveEncounter).toHaveBeenCalled());
    expect(data.saveEncounter.mock.calls[0][0]).not.toHaveProperty('visitId');
    expect(data.saveEncounter.mock.calls[0][0]).not.toHaveProperty('patientId');
  });

  it('leaves a prefill whose patient is gone unlinked, and runs no phone match for the prefill', async () => {
    data.getPatientById.mockResolvedValue(null);
    data.getPatientByPhone.mockResolvedValue(match);
    open({ visitId: 9, patientId: 99, patientName: 'Arbri H.', phone: '044123456' });
    await waitFor(() => expect(data.getPatientById).toHaveBeenCalledWith(99));
    await new Promise((done) => setTimeout(done, 450));
    expect(screen.queryByTestId('linked-patient')).toBeNull();
    expect(nameField()).toHaveValue('Arbri H.');
    expect(data.getPatientByPhone).not.toHaveBeenCalled();
  });

  it('keeps only phone characters and links the patient of an exact phone once, after the pause', async () => {
    data.getPatientByPhone.mockImplementation(async (phone: string) => (phone === '044123456' ? match : null));
    render(<NewEncounterScreen initialPatient={null} onSaved={vi.fn()} />);
    // Without pauses between the keys, no phone match can start before the last of them.
    const user = userEvent.setup({ delay: null });
    await user.type(phoneField(), '04x4');
    expect(phoneField()).toHaveValue('044');
    expect(data.getPatientByPhone).not.toHaveBeenCalled();
    await waitFor(() => expect(data.getPatientByPhone.mock.calls).toEqual([['044']]));
    await user.type(phoneField(), '123456');
    await screen.findByText('⚠ patientRegistration.fields.allergies: Penicillin');
    expect(data.getPatientByPhone.mock.calls).toEqual([['044'], ['044123456']]);
    expect(nameField()).toHaveValue('Arbër Hoxha');
    await user.click(screen.getByRole('button', { name: 'encounter.unlinkPatient' }));
    expect(nameField()).toHaveValue('');
    expect(phoneField()).toHaveValue('');
    expect(nameField()).toBeEnabled();
  });

  it('stores the pending prescription line last and records its use before saving; a failure alerts and keeps the form', async () => {
    data.saveEncounter.mockRejectedValueOnce('database is locked');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { onSaved, user } = open();
    await user.type(nameField(), 'Ana Berisha');
    await user.type(phoneField(), '044111');
    await user.type(screen.getByPlaceholderText('encounter.prescriptions.drugPlaceholder'), 'Ibuprofen');
    await user.click(save());
    await waitFor(() => expect(window.alert).toHaveBeenCalledWith('encounter.messages.error'));
    expect(console.error).toHaveBeenCalledWith('Failed to save encounter:', 'database is locked');
    expect(onSaved).not.toHaveBeenCalled();
    expect(nameField()).toHaveValue('Ana Berisha');
    expect(save()).toBeEnabled();
    await user.click(save());
    await waitFor(() => expect(onSaved).toHaveBeenCalled());
    expect(data.recordDrugUsage.mock.calls).toEqual([['Ibuprofen'], ['Ibuprofen']]);
    expect(data.recordDrugUsage.mock.invocationCallOrder[0]).toBeLessThan(data.saveEncounter.mock.invocationCallOrder[0]);
    expect(data.saveEncounter.mock.calls[1][0].prescriptions).toBe('[{"drug":"Ibuprofen","dose":""}]');
    expect(onSaved.mock.calls[0][0].prescriptions).toEqual([{ drug: 'Ibuprofen', dose: '' }]);
  });

  it('links a patient registered in the add-patient dialog, which its cancel closes', async () => {
    const { user } = open();
    await user.click(screen.getByRole('button', { name: 'encounter.addNewPatient' }));
    // jsdom lags behind the toolkit's hiding of the page outside a dialog: found by text here, and by
    // role in the browser scenarios.
    await user.click(await screen.findByText('cancelled'));
    await waitFor(() => expect(screen.queryByText('cancelled')).toBeNull());
    await user.click(screen.getByRole('button', { name: 'encounter.addNewPatient' }));
    await user.click(await screen.findByText('registered'));
    await screen.findByTestId('linked-patient');
    await waitFor(() => expect(screen.queryByText('registered')).toBeNull());
    expect(nameField()).toHaveValue('Arbër Hoxha');
    expect(phoneField()).toHaveValue('044123456');
  });

  it('offers fractions in the four number fields', () => {
    open();
    for (const key of ['heartRate', 'temperature', 'spo2', 'weight']) {
      const input = screen.getByPlaceholderText(`encounter.vitals.${key}Placeholder`);
      expect(input).toHaveAttribute('type', 'number');
      expect(input).toHaveAttribute('step', 'any');
    }
    expect(nameField()).toBeRequired();
    expect(phoneField()).toBeRequired();
  });
});

// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PatientForm } from './PatientForm';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));
const data = vi.hoisted(() => ({ addPatient: vi.fn(), initDatabase: vi.fn() }));
vi.mock('../data', () => data);

beforeEach(() => {
  data.initDatabase.mockResolvedValue(undefined);
  vi.spyOn(window, 'alert').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  data.addPatient.mockReset();
});

const field = (name: string) => screen.getByRole('textbox', { name: new RegExp(`^patientRegistration\\.fields\\.${name}`) });
const button = (name: string) => screen.getByRole('button', { name: `patientRegistration.buttons.${name}` });

// Pasting, one event a field, keeps the test quick on a busy machine; the phone is filtered all the same.
async function enter(user: ReturnType<typeof userEvent.setup>, input: HTMLElement, text: string) {
  await user.click(input);
  await user.paste(text);
}

async function fillRequired(user: ReturnType<typeof userEvent.setup>) {
  await enter(user, field('firstName'), 'Ana');
  await enter(user, field('lastName'), 'Berisha');
  await enter(user, field('personalNumber'), '1234567890');
  await enter(user, screen.getByLabelText(/dateOfBirth/), '1990-05-17');
  await enter(user, field('phone'), '+383 (44) 123.456');
  await enter(user, field('city'), 'Prishtinë');
  await user.click(screen.getByRole('radio', { name: 'patientRegistration.fields.female' }));
}

describe('PatientForm', () => {
  it('hands the new id and the submitted values to onSuccess and empties itself', async () => {
    data.addPatient.mockResolvedValue(7);
    const onSuccess = vi.fn();
    const user = userEvent.setup();
    render(<PatientForm onSuccess={onSuccess} />);
    await fillRequired(user);
    await user.click(button('register'));
    expect(onSuccess).toHaveBeenCalledTimes(1);
    const [id, values] = onSuccess.mock.calls[0];
    expect(id).toBe(7);
    expect(values).toEqual({
      firstName: 'Ana',
      lastName: 'Berisha',
      personalNumber: '1234567890',
      dateOfBirth: '1990-05-17',
      gender: 'female',
      email: '',
      phone: '+38344123456',
      city: 'Prishtinë',
      bloodType: '',
      allergies: '',
      medicalHistory: '',
    });
    expect(data.addPatient).toHaveBeenCalledWith(values);
    expect(field('firstName')).toHaveValue('');
    expect(screen.getByRole('radio', { name: 'patientRegistration.fields.female' })).not.toBeChecked();
  });

  it('keeps the values and shows one alert when the insert fails', async () => {
    data.addPatient.mockRejectedValue('UNIQUE constraint failed: patients.personal_number');
    const onSuccess = vi.fn();
    const user = userEvent.setup();
    render(<PatientForm onSuccess={onSuccess} />);
    await fillRequired(user);
    await user.click(button('register'));
    await vi.waitFor(() => expect(window.alert).toHaveBeenCalledExactlyOnceWith('patientRegistration.messages.duplicatePersonalNumber'));
    expect(onSuccess).not.toHaveBeenCalled();
    expect(field('firstName')).toHaveValue('Ana');
    expect(button('register')).toBeEnabled();
  });

  it('disables both buttons while registering', async () => {
    let finish!: (id: number) => void;
    data.addPatient.mockReturnValue(new Promise<number>((resolve) => (finish = resolve)));
    const user = userEvent.setup();
    render(<PatientForm onSuccess={() => {}} />);
    await fillRequired(user);
    await user.click(button('register'));
    expect(screen.getByRole('button', { name: 'patientRegistration.buttons.registering' })).toBeDisabled();
    expect(button('reset')).toBeDisabled();
    finish(1);
    await screen.findByRole('button', { name: 'patientRegistration.buttons.register' });
  });

  it('calls onCancel from the secondary button instead of resetting', async () => {
    const onCancel = vi.fn();
    const user = userEvent.setup();
    render(<PatientForm onSuccess={() => {}} onCancel={onCancel} />);
    await enter(user, field('firstName'), 'Ana');
    await user.click(button('reset'));
    expect(onCancel).toHaveBeenCalledTimes(1);
    expect(field('firstName')).toHaveValue('Ana');
  });

  it('marks the empty required fields once submitted, at once as they empty, and Reset clears all', async () => {
    const user = userEvent.setup();
    render(<PatientForm onSuccess={() => {}} />);
    for (const [name, text] of [['firstName', 'Ana'], ['lastName', 'B'], ['personalNumber', '1'], ['phone', '044'], ['city', 'P']])
      await enter(user, field(name), text);
    await enter(user, screen.getByLabelText(/dateOfBirth/), '1990-05-17');
    await user.click(button('register'));
    expect(data.addPatient).not.toHaveBeenCalled();
    expect(screen.getAllByText('patientRegistration.required')).toHaveLength(1);
    expect(screen.getByRole('radiogroup')).toHaveAccessibleDescription('patientRegistration.required');
    await user.clear(field('city'));
    expect(screen.getAllByText('patientRegistration.required')).toHaveLength(2);
    await user.click(button('reset'));
    expect(screen.queryByText('patientRegistration.required')).toBeNull();
    expect(field('firstName')).toHaveValue('');
  });

  it('writes a failed opening of the database to the console only', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    data.initDatabase.mockRejectedValue('no database');
    render(<PatientForm onSuccess={() => {}} />);
    await vi.waitFor(() => expect(logged).toHaveBeenCalled());
    expect(window.alert).not.toHaveBeenCalled();
  });
});

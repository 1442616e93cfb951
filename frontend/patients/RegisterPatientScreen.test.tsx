// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, expect, it, vi } from 'vitest';
import { RegisterPatientScreen } from './RegisterPatientScreen';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));
const order = vi.hoisted(() => [] as string[]);
vi.mock('../data', () => ({ addPatient: async () => 3, initDatabase: async () => {} }));
vi.mock('../shared/trackEvent', () => ({ trackEvent: (name: string) => void order.push(`event ${name}`) }));

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

it('sends one event, confirms with an alert and only then shows the list', async () => {
  vi.spyOn(window, 'alert').mockImplementation((text) => void order.push(`alert ${text}`));
  const user = userEvent.setup();
  render(<RegisterPatientScreen onSuccess={() => order.push('list')} />);
  for (const [name, text] of [['firstName', 'Ana'], ['lastName', 'B'], ['personalNumber', '1'], ['phone', '044'], ['city', 'P']])
    await user.click(screen.getByRole('textbox', { name: new RegExp(`fields\\.${name}`) })).then(() => user.paste(text));
  await user.click(screen.getByLabelText(/dateOfBirth/)).then(() => user.paste('1990-05-17'));
  await user.click(screen.getByRole('radio', { name: 'patientRegistration.fields.male' }));
  await user.click(screen.getByRole('button', { name: 'patientRegistration.buttons.register' }));
  await vi.waitFor(() => expect(order).toEqual(['event patient_registered', 'alert patientRegistration.messages.success', 'list']));
  expect(screen.getAllByText('patientRegistration.personalInfo')).toHaveLength(2);
});

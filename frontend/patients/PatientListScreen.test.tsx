// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { CheckmarkRegular } from '@fluentui/react-icons';
import type { PatientRow } from '../data';
import { PatientListScreen } from './PatientListScreen';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));
const data = vi.hoisted(() => ({ getPatientsCount: vi.fn(), getPatientsPage: vi.fn() }));
vi.mock('../data', () => data);

const patient = { id: 1, first_name: 'Ana', last_name: 'Berisha', personal_number: '123', date_of_birth: '', gender: 'female', phone: '044111222', city: 'Pejë' } as PatientRow;
const writeText = vi.fn();

beforeEach(() => {
  vi.useFakeTimers();
  data.getPatientsCount.mockResolvedValue(1);
  data.getPatientsPage.mockResolvedValue([patient]);
  writeText.mockResolvedValue(undefined);
  Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.clearAllMocks();
});

async function open() {
  render(<PatientListScreen onAddPatient={() => {}} onViewPatient={() => {}} />);
  await act(async () => {});
}
// The copyable cells whose icon is the checkmark.
function cellsWithCheckmark(): string[] {
  const { container } = render(<CheckmarkRegular />);
  const checkmark = container.querySelector('path')!.getAttribute('d');
  container.remove();
  return [...document.querySelectorAll('[role="button"]')]
    .filter((cell) => cell.querySelector('path')?.getAttribute('d') === checkmark)
    .map((cell) => cell.textContent!);
}

it('the mark of a copy goes 1,500 ms after it, even when another cell took it meanwhile', async () => {
  await open();
  const marked = () => cellsWithCheckmark();
  fireEvent.click(screen.getByText('044111222'));
  expect(writeText).toHaveBeenLastCalledWith('044111222');
  expect(marked()).toEqual(['044111222']);
  await act(async () => vi.advanceTimersByTime(1000));
  fireEvent.click(screen.getByText('Pejë'));
  expect(writeText).toHaveBeenLastCalledWith('Pejë');
  expect(marked()).toEqual(['Pejë']);
  await act(async () => vi.advanceTimersByTime(500));
  expect(marked()).toEqual([]);
});

it('an empty value shows "-", has no icon and copies nothing', async () => {
  await open();
  fireEvent.click(screen.getByText('-'));
  expect(writeText).not.toHaveBeenCalled();
  expect(screen.getByText('-').querySelector('svg')).toBeNull();
});

it('typing runs one search 200 ms after the last keystroke, keeping the screen', async () => {
  await open();
  data.getPatientsCount.mockClear();
  const input = screen.getByRole('textbox');
  for (const text of ['a', 'an', 'ana']) {
    fireEvent.change(input, { target: { value: text } });
    await act(async () => vi.advanceTimersByTime(150));
  }
  expect(data.getPatientsCount).not.toHaveBeenCalled();
  await act(async () => vi.advanceTimersByTime(50));
  expect(data.getPatientsCount.mock.calls).toEqual([['ana']]);
  expect(screen.getByRole('textbox')).toHaveValue('ana');
});

it('takes the answer of the search started last', async () => {
  await open();
  const answers: Array<(rows: PatientRow[]) => void> = [];
  data.getPatientsPage.mockImplementation(() => new Promise((resolve) => answers.push(resolve)));
  const input = screen.getByRole('textbox');
  fireEvent.change(input, { target: { value: 'a' } });
  await act(async () => vi.advanceTimersByTime(200));
  fireEvent.change(input, { target: { value: 'b' } });
  await act(async () => vi.advanceTimersByTime(200));
  await act(async () => answers[1]([{ ...patient, id: 2, first_name: 'Besa' }]));
  await act(async () => answers[0]([{ ...patient, id: 3, first_name: 'Arta' }]));
  expect(screen.getByText('Besa Berisha')).toBeInTheDocument();
  expect(screen.queryByText('Arta Berisha')).toBeNull();
});

it('a failed load alerts and keeps what was shown', async () => {
  const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  await open();
  data.getPatientsCount.mockRejectedValue('no database');
  fireEvent.change(screen.getByRole('textbox'), { target: { value: 'x' } });
  await act(async () => vi.advanceTimersByTime(200));
  await vi.waitFor(() => expect(alert).toHaveBeenCalledExactlyOnceWith('patientList.messages.loadError'));
  expect(screen.getByText('Ana Berisha')).toBeInTheDocument();
});

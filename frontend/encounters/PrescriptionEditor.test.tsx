// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { createRef, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PrescriptionItem } from '../data';
import { PrescriptionEditor, type PrescriptionEditorHandle } from './PrescriptionEditor';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));
const getDrugs = vi.hoisted(() => vi.fn());
const recordDrugUsage = vi.hoisted(() => vi.fn());
vi.mock('../data', () => ({ getDrugs, recordDrugUsage }));

const rows = (...names: string[]) => names.map((name) => ({ name, weight: 0, last_used_at: null }));

beforeEach(() => {
  getDrugs.mockResolvedValue(rows('Paracetamol', 'Vitamin D3', 'Vitamin B12', 'Pantoprazole'));
  recordDrugUsage.mockResolvedValue(undefined);
  Element.prototype.scrollIntoView = vi.fn();
});
afterEach(() => {
  cleanup();
  vi.resetAllMocks();
});

// The editor inside a form, as the encounter form holds it.
function renderEditor() {
  const handle = createRef<PrescriptionEditorHandle>();
  const submitted = vi.fn((event: Event) => event.preventDefault());
  const lines: { current: PrescriptionItem[] } = { current: [] };
  function Host() {
    const [value, setValue] = useState<PrescriptionItem[]>([]);
    lines.current = value;
    return (
      <form onSubmit={(event) => submitted(event.nativeEvent)}>
        <PrescriptionEditor ref={handle} value={value} onChange={setValue} />
      </form>
    );
  }
  render(<Host />);
  const user = userEvent.setup();
  const drug = screen.getByRole('combobox');
  return { handle, submitted, lines, user, drug };
}

const options = () => screen.queryAllByRole('option').map((option) => option.textContent);

describe('PrescriptionEditor', () => {
  it('lists the names that begin with the text, in the list order, and Arrow keys walk them', async () => {
    const { user, drug } = renderEditor();
    await waitFor(() => expect(getDrugs).toHaveBeenCalled());
    await user.type(drug, 'vitamin');
    expect(options()).toEqual(['Vitamin D3', 'Vitamin B12']);
    await user.keyboard('{ArrowDown}{ArrowDown}{ArrowDown}');
    expect(screen.getByRole('option', { selected: true })).toHaveTextContent('Vitamin B12');
    await user.keyboard('{ArrowUp}{ArrowUp}');
    expect(screen.queryByRole('option', { selected: true })).toBeNull();
    await user.keyboard('{Tab}');
    expect(drug).toHaveValue('Vitamin D3');
    expect(drug).toHaveFocus();
  });

  it('fills the field on Enter over a match, adds the line on the next Enter, never submits the form', async () => {
    const { user, drug, lines, submitted } = renderEditor();
    await waitFor(() => expect(getDrugs).toHaveBeenCalled());
    await user.type(drug, 'par{ArrowDown}{Enter}');
    expect(drug).toHaveValue('Paracetamol');
    expect(lines.current).toEqual([]);
    await user.keyboard('{Enter}');
    expect(lines.current).toEqual([{ drug: 'Paracetamol', dose: '' }]);
    expect(drug).toHaveValue('');
    expect(submitted).not.toHaveBeenCalled();
    await waitFor(() => expect(getDrugs).toHaveBeenCalledTimes(2));
    expect(recordDrugUsage).toHaveBeenCalledWith('Paracetamol');
  });

  it('adds from the dose and instructions fields with Enter, trimmed, and removes a line', async () => {
    const { user, drug, lines, submitted } = renderEditor();
    await user.type(drug, ' Amoxicillin ');
    await user.type(screen.getByPlaceholderText('encounter.prescriptions.dosePlaceholder'), ' 500mg ');
    await user.type(screen.getByPlaceholderText('encounter.prescriptions.instructionsPlaceholder'), ' 3x1 {Enter}');
    expect(drug).toHaveFocus();
    await user.type(drug, 'AMOXICILLIN');
    await user.type(screen.getByPlaceholderText('encounter.prescriptions.dosePlaceholder'), '{Enter}');
    expect(drug).toHaveFocus();
    expect(lines.current).toEqual([
      { drug: 'Amoxicillin', dose: '500mg', instructions: '3x1' },
      { drug: 'AMOXICILLIN', dose: '' },
    ]);
    expect(recordDrugUsage.mock.calls).toEqual([['Amoxicillin'], ['AMOXICILLIN']]);
    expect(submitted).not.toHaveBeenCalled();
    await user.click(screen.getByRole('button', { name: 'encounter.prescriptions.remove {"drug":"Amoxicillin"}' }));
    expect(lines.current).toEqual([{ drug: 'AMOXICILLIN', dose: '' }]);
  });

  it('adds nothing for a drug of blanks, and offers the pending line without clearing the fields', async () => {
    const { user, drug, lines, handle } = renderEditor();
    await user.type(screen.getByPlaceholderText('encounter.prescriptions.dosePlaceholder'), '500mg');
    expect(handle.current!.getPending()).toBeNull();
    await user.type(drug, '   {Enter}');
    expect(screen.getByRole('button', { name: 'encounter.prescriptions.addButton' })).toBeDisabled();
    expect(lines.current).toEqual([]);
    await user.type(drug, 'Ibuprofen');
    expect(handle.current!.getPending()).toEqual({ drug: 'Ibuprofen', dose: '500mg' });
    expect(drug).toHaveValue('   Ibuprofen');
  });

  it('keeps the list closed after Escape until the field gets the focus again', async () => {
    const { user, drug } = renderEditor();
    await waitFor(() => expect(getDrugs).toHaveBeenCalled());
    await user.type(drug, 'p');
    expect(options()).toEqual(['Paracetamol', 'Pantoprazole']);
    await user.keyboard('{Escape}a');
    expect(options()).toEqual([]);
    await user.clear(drug);
    await user.type(drug, 'p');
    expect(options()).toEqual([]);
    await user.click(screen.getByPlaceholderText('encounter.prescriptions.dosePlaceholder'));
    await user.click(drug);
    expect(options()).toEqual(['Paracetamol', 'Pantoprazole']);
  });

  it('takes a match pressed with the mouse and keeps the focus in the field', async () => {
    const { user, drug } = renderEditor();
    await waitFor(() => expect(getDrugs).toHaveBeenCalled());
    await user.type(drug, 'pan');
    await user.click(screen.getByRole('option', { name: 'Pantoprazole' }));
    expect(drug).toHaveValue('Pantoprazole');
    expect(drug).toHaveFocus();
  });

  it('still takes any name when the drug list cannot be read', async () => {
    getDrugs.mockRejectedValue('database not loaded');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { user, drug, lines } = renderEditor();
    await user.type(drug, 'para{Enter}');
    expect(options()).toEqual([]);
    expect(lines.current).toEqual([{ drug: 'para', dose: '' }]);
  });
});

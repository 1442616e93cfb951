// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { act, cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { FormEvent } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import type { PatientMatch } from '../data';
import { matchParts } from './HighlightMatch';
import { PatientLookupField } from './PatientLookupField';

const searchPatients = vi.hoisted(() => vi.fn());
vi.mock('../data', () => ({ searchPatients }));

const patient = (id: number, firstName: string, lastName: string, phone = `04400000${id}`): PatientMatch => ({
  id,
  firstName,
  lastName,
  phone,
  personalNumber: `P${id}`,
});
const three = [patient(1, 'Ana', 'Berk'), patient(2, 'Anila', 'Dema'), patient(3, 'Dana', 'Hoxha')];

describe('matchParts', () => {
  const marked = (text: string, query: string) => matchParts(text, query).filter((p) => p.marked).map((p) => p.text);

  it.each([
    ['Ana Berk', ' an ', ['An']],
    ['Anana', 'an', ['An', 'an']],
    ['+38344123456 · P1', '+383', ['+383']],
    ['Dr. (Ana)', '(ana)', ['(Ana)']],
    ['Ëlira Gashi', 'ë', ['Ë']],
    ['Ana axb', 'a_b', []],
    ['Ana Berk', '   ', []],
    ['044 123 · 1234', '12', ['12', '12']],
  ])('marks in %j for %j: %j', (text, query, expected) => {
    expect(marked(text, query)).toEqual(expected);
    expect(matchParts(text, query).map((p) => p.text).join('')).toBe(text);
  });
});

describe('PatientLookupField', () => {
  let user: ReturnType<typeof userEvent.setup>;
  let onSelect: Mock<(match: PatientMatch) => void>;
  let onSubmit: Mock<(event: FormEvent) => void>;

  beforeEach(() => {
    user = userEvent.setup();
    searchPatients.mockResolvedValue(three);
    onSelect = vi.fn();
    onSubmit = vi.fn((event: FormEvent) => event.preventDefault());
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <form onSubmit={onSubmit}>
        <PatientLookupField label="Link" hint="Hint" placeholder="Search" listMaxHeight={200} onSelect={onSelect} />
        <button type="button">elsewhere</button>
      </form>,
    );
  });
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
    searchPatients.mockReset();
  });

  const input = () => screen.getByRole('combobox');
  const options = () => screen.queryAllByRole('option');
  const pause = (ms = 260) => act(() => new Promise((done) => setTimeout(done, ms)));
  const typeAndWait = async (text: string) => {
    await user.type(input(), text);
    await pause();
  };
  const highlightedName = () => {
    const selected = options().find((o) => o.getAttribute('aria-selected') === 'true');
    return selected ? within(selected).getAllByText(/./)[0].closest('span')!.textContent : null;
  };

  it('searches nothing below two characters after trimming', async () => {
    await typeAndWait(' a ');
    expect(searchPatients).not.toHaveBeenCalled();
    expect(options()).toEqual([]);
  });

  it('sends one search, for the trimmed text, 250 ms after the last change', async () => {
    let lastChange = 0;
    let searchedAt = 0;
    input().addEventListener('input', () => (lastChange = performance.now()));
    searchPatients.mockImplementation(async () => {
      searchedAt = performance.now();
      return three;
    });
    await user.type(input(), ' ana ');
    await pause(400);
    expect(searchPatients.mock.calls).toEqual([['ana']]);
    expect(searchedAt - lastChange).toBeGreaterThanOrEqual(249);
    expect(options()).toHaveLength(3);
    const marks = options()[0].querySelectorAll('mark');
    expect([...marks].map((m) => m.textContent)).toEqual(['Ana']);
  });

  it('closes and empties the list at once when the text falls below two characters', async () => {
    await typeAndWait('an');
    expect(options()).toHaveLength(3);
    await user.type(input(), '{Backspace}');
    expect(options()).toEqual([]);
    await user.type(input(), 'n');
    expect(options()).toEqual([]);
  });

  it('drops an answer that arrives after the text changed', async () => {
    let answer!: (matches: PatientMatch[]) => void;
    searchPatients.mockReturnValueOnce(new Promise((done) => (answer = done)));
    await typeAndWait('an');
    await user.type(input(), '{Backspace}');
    await act(async () => answer(three));
    expect(options()).toEqual([]);
    expect(input()).toHaveAttribute('aria-expanded', 'false');
  });

  it('keeps the list as it was when a search fails', async () => {
    await typeAndWait('an');
    searchPatients.mockRejectedValueOnce('database is locked');
    await typeAndWait('i');
    expect(options()).toHaveLength(3);
    expect(console.error).toHaveBeenCalled();
  });

  it('moves the highlight with the arrows without wrapping', async () => {
    await typeAndWait('an');
    const seen: (string | null)[] = [];
    for (const key of ['{ArrowDown}', '{ArrowDown}', '{ArrowDown}', '{ArrowDown}', '{ArrowUp}', '{ArrowUp}', '{ArrowUp}']) {
      await user.keyboard(key);
      seen.push(highlightedName());
    }
    expect(seen).toEqual(['Ana Berk', 'Anila Dema', 'Dana Hoxha', 'Dana Hoxha', 'Anila Dema', 'Ana Berk', 'Ana Berk']);
  });

  it('takes the highlighted match with Enter without submitting the form, and empties itself', async () => {
    await typeAndWait('an');
    await user.keyboard('{ArrowDown}{ArrowDown}{Enter}');
    expect(onSelect.mock.calls).toEqual([[three[1]]]);
    expect(onSubmit).not.toHaveBeenCalled();
    expect(input()).toHaveValue('');
    expect(options()).toEqual([]);
  });

  it('leaves Enter to the form when nothing is highlighted', async () => {
    await typeAndWait('an');
    await user.keyboard('{Enter}');
    expect(onSelect).not.toHaveBeenCalled();
    expect(onSubmit).toHaveBeenCalledTimes(1);
  });

  it('closes on Escape keeping its matches, which focusing shows again', async () => {
    await typeAndWait('an');
    await user.keyboard('{ArrowDown}{Escape}');
    expect(options()).toEqual([]);
    await user.click(screen.getByRole('button', { name: 'elsewhere' }));
    await user.click(input());
    expect(options()).toHaveLength(3);
    expect(highlightedName()).toBeNull();
  });

  it('chooses a match on the mouse press and closes on a press outside', async () => {
    await typeAndWait('an');
    await user.click(screen.getByRole('button', { name: 'elsewhere' }));
    expect(options()).toEqual([]);
    await user.click(input());
    await user.pointer({ keys: '[MouseLeft>]', target: options()[2] });
    expect(onSelect.mock.calls).toEqual([[three[2]]]);
    expect(input()).toHaveValue('');
  });
});

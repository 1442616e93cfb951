// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EncounterListItem } from '../data';
import { PastVisitsScreen } from './PastVisitsScreen';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));
const data = vi.hoisted(() => ({
  initDatabase: vi.fn(),
  getEncountersCount: vi.fn(),
  getEncountersPage: vi.fn(),
}));
vi.mock('../data', () => data);
const printPastVisit = vi.hoisted(() => vi.fn());
vi.mock('./printPastVisit', () => ({ printPastVisit }));
// Readying the PDF toolkit at idle is no part of what these tests look at; it has its own test.
vi.mock('../shared/useAtIdle', () => ({ useAtIdle: () => {} }));

function encounter(id: number, patientName: string, createdAt = '2025-03-07 09:30:00'): EncounterListItem {
  return {
    id,
    visitId: null,
    patientId: null,
    patientName,
    phone: `0440000${id}`,
    subjective: `note of ${patientName}`,
    objective: null,
    assessment: null,
    plan: null,
    prescriptions: null,
    recommendations: null,
    bp: null,
    heartRate: null,
    temperature: null,
    spo2: null,
    weight: null,
    createdAt,
  };
}

interface Answer {
  count: number;
  rows: EncounterListItem[];
}

// Each load (a count and its page) waits until the test answers it; `loads` lists them in the order
// they started. The screen asks for the count first.
interface Load {
  page: number;
  search: string;
  startedAt: number;
  rows: Promise<EncounterListItem[]>;
  answer(answer: Answer): Promise<void>;
  fail(): Promise<void>;
}
let loads: Load[];

beforeEach(() => {
  loads = [];
  data.initDatabase.mockResolvedValue(undefined);
  data.getEncountersCount.mockImplementation((search: string) => {
    let settle!: (answer: Answer | Error) => void;
    const answered = new Promise<Answer | Error>((resolve) => (settle = resolve));
    const part = <T,>(pick: (a: Answer) => T) => answered.then((a) => (a instanceof Error ? Promise.reject(a) : pick(a)));
    loads.push({
      page: -1,
      search,
      startedAt: performance.now(),
      rows: part((a) => a.rows),
      answer: (answer) => act(async () => settle(answer)),
      fail: () => act(async () => settle(new Error('database is locked'))),
    });
    return part((a) => a.count);
  });
  data.getEncountersPage.mockImplementation((page: number) => {
    const load = loads[loads.length - 1];
    load.page = page;
    return load.rows;
  });
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

async function open(first: Answer) {
  const user = userEvent.setup();
  render(<PastVisitsScreen />);
  await vi.waitFor(() => expect(loads).toHaveLength(1));
  await loads[0].answer(first);
  return user;
}

const shownNames = () =>
  screen
    .queryAllByRole('button')
    .filter((button) => button.hasAttribute('aria-expanded'))
    .map((button) => within(button).getByText(/^[A-Z][a-z]+ [A-Z][a-z]+$/).textContent);
const searchStarted = (count: number) => vi.waitFor(() => expect(loads).toHaveLength(count));
const searchBox = () => screen.getByRole('textbox', { name: 'pastVisits.searchPlaceholder' });

describe('PastVisitsScreen', () => {
  it('searches once, 200 ms after the last keystroke, keeping the list shown while it runs', async () => {
    await open({ count: 2, rows: [encounter(1, 'Ana Berisha'), encounter(2, 'Besnik Hoxha')] });
    expect(data.getEncountersPage).toHaveBeenCalledWith(0, 20, '');

    fireEvent.change(searchBox(), { target: { value: 'A' } });
    fireEvent.change(searchBox(), { target: { value: 'An' } });
    const typed = performance.now();
    fireEvent.change(searchBox(), { target: { value: 'Ana' } });
    await searchStarted(2);
    expect(loads[1].startedAt - typed).toBeGreaterThanOrEqual(190);
    await new Promise((resolve) => setTimeout(resolve, 250));
    expect(loads.map(({ page, search }) => [page, search])).toEqual([
      [0, ''],
      [0, 'Ana'],
    ]);
    expect(shownNames()).toEqual(['Ana Berisha', 'Besnik Hoxha']);

    await loads[1].answer({ count: 1, rows: [encounter(1, 'Ana Berisha')] });
    expect(shownNames()).toEqual(['Ana Berisha']);
    expect(screen.getByText('pastVisits.total {"count":1}')).toBeInTheDocument();
  });

  it('shows the answer of the load started last, dropping an earlier one that answers later', async () => {
    const first = Array.from({ length: 20 }, (_, i) => encounter(i + 1, `Page One${String.fromCharCode(97 + i)}`));
    const user = await open({ count: 41, rows: first });
    expect(screen.getByText('patientList.page {"page":1,"total":3}')).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'patientList.nextPage' }));
    expect(screen.getByText('pastVisits.loading')).toBeInTheDocument();
    fireEvent.change(searchBox(), { target: { value: 'Vesa' } });
    await searchStarted(loads.length + 1);
    expect(loads.map(({ page, search }) => [page, search])).toEqual([
      [0, ''],
      [1, ''],
      [0, 'Vesa'],
    ]);

    await loads[2].answer({ count: 1, rows: [encounter(50, 'Vesa Krasniqi')] });
    await loads[1].answer({ count: 41, rows: [encounter(21, 'Late Answer')] });
    expect(shownNames()).toEqual(['Vesa Krasniqi']);
    expect(screen.getByText('patientList.page {"page":1,"total":1}')).toBeInTheDocument();
  });

  it('keeps what it showed when a load fails, and the pager works again', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const first = Array.from({ length: 20 }, (_, i) => encounter(i + 1, `Page One${String.fromCharCode(97 + i)}`));
    const user = await open({ count: 21, rows: first });
    const next = () => screen.getByRole('button', { name: 'patientList.nextPage' });

    await user.click(next());
    await loads[1].fail();
    expect(error).toHaveBeenCalledWith('Failed to load encounters:', new Error('database is locked'));
    expect(shownNames()).toHaveLength(20);
    expect(screen.getByText('patientList.page {"page":1,"total":2}')).toBeInTheDocument();
    expect(next()).toBeEnabled();
  });

  it('keeps an item open while a search still lists it, and closes every item on a page step', async () => {
    const ana = encounter(1, 'Ana Berisha');
    const rows = [ana, ...Array.from({ length: 19 }, (_, i) => encounter(i + 2, `Other Patient${String.fromCharCode(97 + i)}`))];
    const user = await open({ count: 21, rows });
    await user.click(screen.getByRole('button', { name: /Ana Berisha/ }));
    expect(screen.getByText('note of Ana Berisha')).toBeVisible();

    fireEvent.change(searchBox(), { target: { value: 'Ana' } });
    await searchStarted(loads.length + 1);
    await loads[1].answer({ count: 1, rows: [ana] });
    expect(screen.getByText('note of Ana Berisha')).toBeVisible();

    fireEvent.change(searchBox(), { target: { value: '' } });
    await searchStarted(loads.length + 1);
    await loads[2].answer({ count: 21, rows });
    await user.click(screen.getByRole('button', { name: 'patientList.nextPage' }));
    await loads[3].answer({ count: 21, rows: [encounter(21, 'Last Patient')] });
    await user.click(screen.getByRole('button', { name: 'patientList.previousPage' }));
    await loads[4].answer({ count: 21, rows });
    expect(screen.getByRole('button', { name: /Ana Berisha/ })).toHaveAttribute('aria-expanded', 'false');
  });

  it('marks the row being printed until its print ends, and only writes a failed print to the console', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const prints: Array<{ row: EncounterListItem; fail(): void }> = [];
    printPastVisit.mockImplementation(
      (row: EncounterListItem) =>
        new Promise<void>((_resolve, reject) => prints.push({ row, fail: () => reject(new Error('no temp dir')) })),
    );
    const user = await open({ count: 2, rows: [encounter(1, 'Ana Berisha'), encounter(2, 'Besnik Hoxha')] });
    const [first, second] = screen.getAllByRole('button', { name: 'encounter.summary.print' });

    await user.click(first);
    expect(first).toBeDisabled();
    await user.click(second);
    expect([first, second].map((button) => button.hasAttribute('disabled'))).toEqual([false, true]);
    expect(prints.map(({ row }) => row.patientName)).toEqual(['Ana Berisha', 'Besnik Hoxha']);

    await act(async () => prints[0].fail());
    expect(error).toHaveBeenCalledWith('Failed to print encounter:', new Error('no temp dir'));
    expect([first, second].map((button) => button.hasAttribute('disabled'))).toEqual([false, false]);
  });

  it('counts what the export will write as the dates change, and keeps the dates between openings', async () => {
    const user = await open({
      count: 2,
      rows: [encounter(1, 'Ana Berisha', '2025-03-07 00:30:00'), encounter(2, 'Besnik Hoxha', '2025-02-10 12:00:00')],
    });
    await user.click(screen.getByRole('button', { name: 'Export CSV' }));
    const dialog = screen.getByRole('dialog');
    const download = within(dialog).getByRole('button', { name: 'Download' });
    const countLine = (n: string) => within(dialog).getByText(`${n} will be exported. Leave dates blank to export all.`);
    expect(countLine('2 encounters')).toBeInTheDocument();

    fireEvent.change(within(dialog).getByLabelText('From date'), { target: { value: '2025-03-07' } });
    expect(countLine('1 encounter')).toBeInTheDocument();
    fireEvent.change(within(dialog).getByLabelText('To date'), { target: { value: '2025-03-06' } });
    expect(countLine('0 encounters')).toBeInTheDocument();
    expect(download).toBeDisabled();

    await user.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Export CSV' }));
    expect(screen.getByLabelText('From date')).toHaveValue('2025-03-07');
    expect(screen.getByLabelText('To date')).toHaveValue('2025-03-06');
  });
});

// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Visit } from '../data';
import { useUpcomingVisits } from './useUpcomingVisits';
import { useWeekVisits } from './useWeekVisits';

const data = vi.hoisted(() => ({
  getWeekVisits: vi.fn(),
  getUpcomingVisits: vi.fn(),
  getUpcomingVisitsCount: vi.fn(),
}));
vi.mock('../data', () => data);

// A call's answer, given by the test when it chooses.
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (failure: unknown) => void;
  const promise = new Promise<T>((ok, fail) => ((resolve = ok), (reject = fail)));
  return { promise, resolve, reject };
}

const visit = (id: number): Visit => ({
  id,
  patientName: `Visit ${id}`,
  phone: '1',
  scheduledAt: '2026-03-12T09:00',
  durationMinutes: 15,
  status: 'scheduled',
  createdAt: null,
  patientId: null,
  bp: null,
  heartRate: null,
  temperature: null,
  spo2: null,
  weight: null,
});
const visits = (from: number, count: number) => Array.from({ length: count }, (_, i) => visit(from + i));

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
  Object.values(data).forEach((fn) => fn.mockReset());
});

describe('useWeekVisits', () => {
  it('asks for the seven days from Monday up to the next Monday', async () => {
    data.getWeekVisits.mockResolvedValue([visit(1)]);
    const { result } = renderHook(() => useWeekVisits());
    await act(() => result.current.loadWeekVisits(new Date(2025, 11, 29)));
    expect(data.getWeekVisits.mock.calls).toEqual([['2025-12-29', '2026-01-05']]);
    expect(result.current.visits).toEqual([visit(1)]);
  });

  it('keeps the answer of the week asked for last, whichever answers first', async () => {
    const first = deferred<Visit[]>();
    const second = deferred<Visit[]>();
    data.getWeekVisits.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    const { result } = renderHook(() => useWeekVisits());
    let loads!: Promise<unknown>;
    act(() => {
      loads = Promise.all([
        result.current.loadWeekVisits(new Date(2026, 2, 9)),
        result.current.loadWeekVisits(new Date(2026, 2, 16)),
      ]);
    });
    await act(async () => second.resolve([visit(2)]));
    await act(async () => first.resolve([visit(1)]));
    await act(() => loads);
    expect(result.current.visits).toEqual([visit(2)]);
  });

  it('keeps the visits it holds when a load fails', async () => {
    data.getWeekVisits.mockResolvedValueOnce([visit(1)]).mockRejectedValueOnce('database is locked');
    const { result } = renderHook(() => useWeekVisits());
    await act(() => result.current.loadWeekVisits(new Date(2026, 2, 9)));
    await act(() => result.current.loadWeekVisits(new Date(2026, 2, 9)));
    expect(result.current.visits).toEqual([visit(1)]);
    expect(console.error).toHaveBeenCalled();
  });
});

describe('useUpcomingVisits', () => {
  it('reads the count with the first page only and appends from the next offset', async () => {
    data.getUpcomingVisits.mockResolvedValueOnce(visits(1, 20)).mockResolvedValueOnce(visits(21, 20));
    data.getUpcomingVisitsCount.mockResolvedValue(45);
    const { result } = renderHook(() => useUpcomingVisits());
    await act(() => result.current.loadUpcomingVisits(0, false));
    await act(() => result.current.loadNextPage());
    expect(data.getUpcomingVisits.mock.calls).toEqual([
      [0, 20],
      [20, 20],
    ]);
    expect(data.getUpcomingVisitsCount).toHaveBeenCalledTimes(1);
    expect(result.current.rows.map((row) => row.id)).toEqual(visits(1, 40).map((row) => row.id));
    expect(result.current).toMatchObject({ count: 45, loading: false });
  });

  it('drops a page that a reload overtook, and only the last load clears the loading flag', async () => {
    data.getUpcomingVisits.mockResolvedValueOnce(visits(1, 20));
    data.getUpcomingVisitsCount.mockResolvedValueOnce(45).mockResolvedValueOnce(44);
    const { result } = renderHook(() => useUpcomingVisits());
    await act(() => result.current.loadUpcomingVisits(0, false));

    const page = deferred<Visit[]>();
    const reload = deferred<Visit[]>();
    data.getUpcomingVisits.mockReturnValueOnce(page.promise).mockReturnValueOnce(reload.promise);
    let loads!: Promise<unknown>;
    act(() => {
      loads = Promise.all([result.current.loadNextPage(), result.current.loadUpcomingVisits(0, false)]);
    });
    await act(async () => page.resolve(visits(21, 20)));
    expect(result.current.loading).toBe(true);
    await act(async () => reload.resolve(visits(2, 20)));
    await act(() => loads);
    expect(result.current.rows.map((row) => row.id)).toEqual(visits(2, 20).map((row) => row.id));
    expect(result.current).toMatchObject({ count: 44, loading: false });
  });

  it('keeps rows, count and offset when a load fails', async () => {
    data.getUpcomingVisits.mockResolvedValueOnce(visits(1, 20)).mockRejectedValueOnce('busy').mockResolvedValueOnce(visits(21, 5));
    data.getUpcomingVisitsCount.mockResolvedValue(25);
    const { result } = renderHook(() => useUpcomingVisits());
    await act(() => result.current.loadUpcomingVisits(0, false));
    await act(() => result.current.loadNextPage());
    expect(result.current).toMatchObject({ count: 25, loading: false });
    expect(result.current.rows).toHaveLength(20);
    await act(() => result.current.loadNextPage());
    expect(data.getUpcomingVisits.mock.calls.at(-1)).toEqual([20, 20]);
    expect(result.current.rows).toHaveLength(25);
  });
});

import { useLayoutEffect, useRef, type FocusEvent, type KeyboardEvent } from 'react';

const steps: Record<string, [rows: number, columns: number]> = {
  ArrowUp: [-1, 0],
  ArrowDown: [1, 0],
  ArrowLeft: [0, -1],
  ArrowRight: [0, 1],
};

type Kind = 'chip' | 'slot';

// A cell's stops for the keys, top to bottom: its chip when it shows one, then the slot itself while
// it is not past, so that a visit can be booked beside one already there, as by a click.
function stopsOf(cell: HTMLElement | undefined): HTMLElement[] {
  if (!cell) return [];
  const chip = cell.querySelector<HTMLElement>('button');
  const slot = cell.getAttribute('role') === 'button' ? cell : null;
  return [chip, slot].filter((stop): stop is HTMLElement => stop !== null);
}

const kindOf = (stop: HTMLElement): Kind => (stop.hasAttribute('data-slot') ? 'slot' : 'chip');
const ofKind = (stops: HTMLElement[], kind: Kind) => stops.find((stop) => kindOf(stop) === kind) ?? stops[0];
const cellsOf = (grid: HTMLElement) => [...grid.querySelectorAll<HTMLElement>('[data-slot]')];

interface Current {
  slot: string;
  kind: Kind;
}

// One Tab stop for the whole grid: the stop last focused, else the first there is.
function arrange(grid: HTMLElement, current: Current | null): void {
  const cells = cellsOf(grid);
  for (const cell of cells) for (const stop of stopsOf(cell)) stop.tabIndex = -1;
  const last = current ? stopsOf(cells.find((cell) => cell.dataset.slot === current.slot)) : [];
  const chosen =
    current && last.length > 0 ? ofKind(last, current.kind) : cells.map(stopsOf).find((stops) => stops.length > 0)?.[0];
  if (chosen) chosen.tabIndex = 0;
}

// The next cell's stops from `at` along the step, passing over cells with none (past and empty).
function nextStops(cells: HTMLElement[], columns: number, at: number, [rows, cols]: [number, number]): HTMLElement[] {
  const rowCount = cells.length / columns;
  for (let row = Math.floor(at / columns) + rows, column = (at % columns) + cols; ; row += rows, column += cols) {
    if (row < 0 || row >= rowCount || column < 0 || column >= columns) return [];
    const stops = stopsOf(cells[row * columns + column]);
    if (stops.length > 0) return stops;
  }
}

// Where a key leads from `from`: Up and Down through the cell's own stops before the next cell's,
// Left and Right to the neighbouring day's stop of the same kind.
function target(cells: HTMLElement[], columns: number, from: HTMLElement, key: string): HTMLElement | undefined {
  const cell = from.closest<HTMLElement>('[data-slot]');
  const at = cell ? cells.indexOf(cell) : -1;
  if (!cell || at < 0) return undefined;
  const own = stopsOf(cell);
  const index = own.indexOf(from);
  const step = steps[key];
  if (key === 'ArrowDown' && index >= 0 && index < own.length - 1) return own[index + 1];
  if (key === 'ArrowUp' && index > 0) return own[index - 1];
  const next = nextStops(cells, columns, at, step);
  if (key === 'ArrowDown') return next[0];
  if (key === 'ArrowUp') return next[next.length - 1];
  return next.length > 0 ? ofKind(next, index >= 0 ? kindOf(from) : 'chip') : undefined;
}

// The arrow keys move through the week's cells of `columns` days. A visit's chip is thus reached from
// the slots on every side of it, and a free slot beside it stays reachable too.
export function useWeekGridKeys(columns: number) {
  const grid = useRef<HTMLDivElement>(null);
  const current = useRef<Current | null>(null);

  // After every drawing: a booking or a week's load adds and removes chips.
  useLayoutEffect(() => {
    if (grid.current) arrange(grid.current, current.current);
  });

  const onFocus = (event: FocusEvent<HTMLDivElement>) => {
    const focused = event.target as HTMLElement;
    const cell = focused.closest<HTMLElement>('[data-slot]');
    if (!cell?.dataset.slot || !grid.current) return;
    current.current = { slot: cell.dataset.slot, kind: focused === cell ? 'slot' : 'chip' };
    arrange(grid.current, current.current);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!steps[event.key] || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || !grid.current) return;
    const cells = cellsOf(grid.current);
    const from = event.target as HTMLElement;
    if (!from.closest('[data-slot]')) return;
    event.preventDefault();
    target(cells, columns, from, event.key)?.focus();
  };

  return { ref: grid, onFocus, onKeyDown };
}

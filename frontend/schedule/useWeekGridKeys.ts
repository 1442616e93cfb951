import { useLayoutEffect, useRef, type FocusEvent, type KeyboardEvent } from 'react';

const steps: Record<string, [rows: number, columns: number]> = {
  ArrowUp: [-1, 0],
  ArrowDown: [1, 0],
  ArrowLeft: [0, -1],
  ArrowRight: [0, 1],
};

// A cell's one stop for the keys: its chip when it shows one, else the slot while it is not past.
function stopOf(cell: HTMLElement | undefined): HTMLElement | null {
  if (!cell) return null;
  return cell.querySelector<HTMLElement>('button') ?? (cell.getAttribute('role') === 'button' ? cell : null);
}

const cellsOf = (grid: HTMLElement) => [...grid.querySelectorAll<HTMLElement>('[data-slot]')];

// One Tab stop for the whole grid: the cell last focused, else the first that has a stop.
function arrange(grid: HTMLElement, current: string | null): void {
  const cells = cellsOf(grid);
  for (const cell of cells) {
    if (cell.getAttribute('role') === 'button') cell.tabIndex = -1;
    for (const chip of cell.querySelectorAll<HTMLElement>('button')) chip.tabIndex = -1;
  }
  const chosen = stopOf(cells.find((cell) => cell.dataset.slot === current)) ?? cells.map(stopOf).find((stop) => stop !== null);
  if (chosen) chosen.tabIndex = 0;
}

// The arrow keys move through the week's cells of `columns` days, from each cell to its neighbour's
// stop; cells with none (past and empty) are passed over. A visit's chip is thus reached from the
// slots on every side of it.
export function useWeekGridKeys(columns: number) {
  const grid = useRef<HTMLDivElement>(null);
  const current = useRef<string | null>(null);

  // After every drawing: a booking or a week's load adds and removes chips.
  useLayoutEffect(() => {
    if (grid.current) arrange(grid.current, current.current);
  });

  const onFocus = (event: FocusEvent<HTMLDivElement>) => {
    const cell = (event.target as HTMLElement).closest<HTMLElement>('[data-slot]');
    if (!cell || !grid.current) return;
    current.current = cell.dataset.slot ?? null;
    arrange(grid.current, current.current);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const step = steps[event.key];
    if (!step || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || !grid.current) return;
    const from = (event.target as HTMLElement).closest<HTMLElement>('[data-slot]');
    const cells = cellsOf(grid.current);
    const at = from ? cells.indexOf(from) : -1;
    if (at < 0) return;
    event.preventDefault();
    const [rows, cols] = step;
    const rowCount = cells.length / columns;
    for (let row = Math.floor(at / columns) + rows, column = (at % columns) + cols; ; row += rows, column += cols) {
      if (row < 0 || row >= rowCount || column < 0 || column >= columns) return;
      const stop = stopOf(cells[row * columns + column]);
      if (stop) {
        stop.focus();
        return;
      }
    }
  };

  return { ref: grid, onFocus, onKeyDown };
}

// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { cleanup, render } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Visit } from '../data';
import { VISIT_READ, nullForm, visits as visitTable } from '../data/tables';
import { WeekCalendar } from './WeekCalendar';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));

const visit = (id: number, scheduledAt: string): Visit => ({
  ...nullForm(visitTable, VISIT_READ),
  id,
  patientName: `Visit ${id}`,
  phone: '1',
  scheduledAt,
  durationMinutes: 15,
  status: 'scheduled',
});

// Wednesday 11 March 2026, 09:20: Monday and Tuesday are past, Wednesday up to 09:15.
const visits = [visit(1, '2026-03-10T09:30'), visit(2, '2026-03-11T09:30')];
const onFreeSlot = vi.fn();
const onVisit = vi.fn();
let user: ReturnType<typeof userEvent.setup>;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'], shouldAdvanceTime: true });
  vi.setSystemTime(new Date(2026, 2, 11, 9, 20));
  user = userEvent.setup();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  onFreeSlot.mockReset();
  onVisit.mockReset();
});

function openWeek(shown: Visit[] = visits) {
  const props = {
    monday: new Date(2026, 2, 9),
    upcomingCount: 0,
    onWeekChange: () => {},
    onFreeSlot,
    onVisit,
    onSeveralVisits: () => {},
  };
  const view = render(<WeekCalendar {...props} visits={shown} />);
  return { ...view, rerender: (next: Visit[]) => view.rerender(<WeekCalendar {...props} visits={next} />) };
}

const cell = (slot: string) => document.querySelector<HTMLElement>(`[data-slot="${slot}"]`)!;
const stop = (name: string) => {
  const [kind, ...slot] = name.split(' ');
  return kind === 'chip' ? cell(slot.join(' ')).querySelector<HTMLElement>('button')! : cell(slot.join(' '));
};
const focused = () => {
  const at = document.activeElement as HTMLElement;
  const slot = at.closest<HTMLElement>('[data-slot]')?.dataset.slot;
  return `${at.tagName === 'BUTTON' ? 'chip' : 'slot'} ${slot}`;
};

describe('the week grid by the arrows', () => {
  it.each([
    ['chip 2026-03-11 09:30', 'ArrowDown', 'slot 2026-03-11 09:30'],
    ['slot 2026-03-11 09:30', 'ArrowDown', 'slot 2026-03-11 09:45'],
    ['slot 2026-03-11 09:45', 'ArrowUp', 'slot 2026-03-11 09:30'],
    ['slot 2026-03-11 09:30', 'ArrowUp', 'chip 2026-03-11 09:30'],
    // Above it lie only past, empty slots.
    ['chip 2026-03-11 09:30', 'ArrowUp', 'chip 2026-03-11 09:30'],
    // A past slot's chip is its only stop, whichever stop the key left.
    ['slot 2026-03-11 09:30', 'ArrowLeft', 'chip 2026-03-10 09:30'],
    ['chip 2026-03-10 09:30', 'ArrowRight', 'chip 2026-03-11 09:30'],
    ['chip 2026-03-11 09:30', 'ArrowRight', 'slot 2026-03-12 09:30'],
    ['slot 2026-03-12 09:30', 'ArrowLeft', 'slot 2026-03-11 09:30'],
    ['slot 2026-03-11 09:45', 'ArrowLeft', 'slot 2026-03-11 09:45'],
  ])('from the %s, %s goes to the %s', async (from, key, to) => {
    openWeek();
    stop(from).focus();
    await user.keyboard(`{${key}}`);
    expect(focused()).toBe(to);
  });

  it('books beside a chip from its slot and opens the visit from the chip', async () => {
    openWeek();
    stop('chip 2026-03-11 09:30').focus();
    await user.keyboard('{ArrowDown}{Enter}');
    expect(onFreeSlot.mock.calls).toEqual([[new Date(2026, 2, 11), '09:30']]);
    await user.keyboard('{ArrowUp}{Enter}');
    expect(onVisit.mock.calls).toEqual([[visits[1], new Date(2026, 2, 11), '09:30']]);
    expect(onFreeSlot).toHaveBeenCalledTimes(1);
  });

  it('keeps one Tab stop, the one last used, when a chip comes into its cell', async () => {
    const { rerender } = openWeek();
    stop('slot 2026-03-12 09:30').focus();
    stop('slot 2026-03-12 09:30').blur();
    rerender([...visits, visit(3, '2026-03-12T09:30')]);
    const tabStops = [...document.querySelectorAll<HTMLElement>('[data-testid="week-grid"] [tabindex="0"]')];
    expect(tabStops).toEqual([stop('slot 2026-03-12 09:30')]);
  });
});

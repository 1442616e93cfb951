import { twoDigits } from '../shared/dateDigits';

// The slot grid of a day: slots of equal length from the first hour up to the end hour, one row
// of equal height each. The schedule takes its hours from here only.
export const firstSlotHour = 7;
export const slotEndHour = 20;
export const slotMinutes = 15;
export const slotRowHeight = 28;

export interface DaySlot {
  hour: number;
  minute: number;
  label: string; // HH:MM
}

export const daySlots: readonly DaySlot[] = Array.from(
  { length: ((slotEndHour - firstSlotHour) * 60) / slotMinutes },
  (_, i) => {
    const hour = firstSlotHour + Math.floor((i * slotMinutes) / 60);
    const minute = (i * slotMinutes) % 60;
    return { hour, minute, label: `${twoDigits(hour)}:${twoDigits(minute)}` };
  },
);

// How many of the day's slots lie before the time, with the part of its own slot gone by.
export function slotsBefore(time: Date): number {
  return ((time.getHours() - firstSlotHour) * 60 + time.getMinutes()) / slotMinutes;
}

// How far the grid body starts scrolled: the row of the current time about four rows below the top.
export function firstScrollTop(now: Date): number {
  return Math.max(0, slotsBefore(now) * slotRowHeight - 120);
}

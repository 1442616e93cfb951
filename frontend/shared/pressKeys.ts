import type { KeyboardEvent } from 'react';

// Enter and Space on an element that is no button of its own press it, as they press a button.
// Keys meant for something inside it (a chip in a slot) are left alone.
export const pressedBy = (press: () => void) => (event: KeyboardEvent) => {
  if (event.target !== event.currentTarget || (event.key !== 'Enter' && event.key !== ' ')) return;
  event.preventDefault();
  press();
};

import { useEffect } from 'react';

// The bar fixed over the window's top edge.
export const topBarAttribute = 'data-top-bar';
// Room between the bar and the label of the field shown below it.
const room = 8;

function scroller(from: HTMLElement): Element {
  for (let box = from.parentElement; box !== null; box = box.parentElement) {
    const { overflowY } = getComputedStyle(box);
    if ((overflowY === 'auto' || overflowY === 'scroll') && box.scrollHeight > box.clientHeight) return box;
  }
  return document.scrollingElement ?? document.documentElement;
}

// Brings the field and its label into view below the bar, where it is under it or out of view.
function showBelowBar(field: HTMLElement): void {
  // A dialog stands over the bar, and its fields scroll within it.
  if (field.closest('[role="dialog"], [role="alertdialog"]')) return;
  const bar = document.querySelector(`[${topBarAttribute}]`);
  const barBottom = bar ? bar.getBoundingClientRect().bottom : 0;
  const box = field.closest('.fui-Field') ?? field;
  const top = Math.min(box.getBoundingClientRect().top, field.getBoundingClientRect().top);
  const bottom = field.getBoundingClientRect().bottom;
  if (top >= barBottom + room && bottom <= window.innerHeight) return;
  scroller(field).scrollBy(0, top - barBottom - room);
}

// A form's check focuses its first invalid field and points its message at it. The window's
// engine scrolls the field into view first with no regard for `scroll-margin-top`, which would
// leave it under the top bar; shown below the bar before, it needs no scroll of the engine's.
export function useInvalidFieldBelowBar(): void {
  useEffect(() => {
    // One check fires `invalid` at every invalid field in the order of the form.
    let first = true;
    const onInvalid = (event: Event) => {
      if (!first || !(event.target instanceof HTMLElement)) return;
      first = false;
      setTimeout(() => (first = true));
      showBelowBar(event.target);
    };
    document.addEventListener('invalid', onInvalid, true);
    return () => document.removeEventListener('invalid', onInvalid, true);
  }, []);
}

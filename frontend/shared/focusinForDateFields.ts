// WebKit sends focus but no focusin when a date field takes the focus, by Tab or by a script. The
// toolkit keeps a dialog's focus inside only for focus it hears of through focusin: without one it
// takes the focus for gone and lets the next Tab out. So the page sends the missing focusin itself,
// a turn later, where none came.
const DATE_FIELDS = 'input[type="date"], input[type="time"], input[type="datetime-local"]';

export function sendMissingFocusin(target: Window = window): void {
  let awaited: Element | null = null;
  target.addEventListener('focusin', (event) => {
    if (event.target === awaited) awaited = null;
  }, true);
  target.addEventListener('focus', (event) => {
    const field = event.target;
    if (!(field instanceof Element) || !field.matches(DATE_FIELDS)) return;
    awaited = field;
    const { relatedTarget } = event as FocusEvent;
    setTimeout(() => {
      if (awaited !== field || field.ownerDocument.activeElement !== field) return;
      awaited = null;
      field.dispatchEvent(new FocusEvent('focusin', { bubbles: true, composed: true, relatedTarget }));
    }, 0);
  }, true);
}

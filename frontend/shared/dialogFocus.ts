import { useEffect, useRef } from 'react';

// Puts a dialog's focus, once it opens, on `start` rather than on its first control, where the
// toolkit puts it: a question before removing data starts on its safe answer. The surface takes
// the focus first: WebKit tells the page nothing when a date input takes it, and the toolkit keeps
// the focus inside a dialog only once it has heard of a focus there.
export function useDialogStartFocus<Start extends HTMLElement>(open: boolean) {
  const surface = useRef<HTMLDivElement>(null);
  const start = useRef<Start>(null);
  // After the toolkit's own, which runs in the dialog below the component that uses this.
  useEffect(() => {
    if (!open) return;
    surface.current?.focus();
    start.current?.focus();
  }, [open]);
  return { surface, start };
}

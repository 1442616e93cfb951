import { useEffect, useRef } from 'react';

// Puts a dialog's focus, once it opens, on the returned ref's element rather than on its first
// control, where the toolkit puts it: a question before removing data starts on its safe answer.
export function useDialogStartFocus<Start extends HTMLElement>(open: boolean) {
  const start = useRef<Start>(null);
  // After the toolkit's own, which runs in the dialog below the component that uses this.
  useEffect(() => {
    if (open) start.current?.focus();
  }, [open]);
  return start;
}

import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { tellShellUnsaved } from '../bridge/shellUnsaved';

// The questions of the parts of the page that hold unsaved work now, the latest last.
const held: string[] = [];

function hold(question: string): () => void {
  held.push(question);
  tellShellUnsaved(question);
  return () => {
    held.splice(held.lastIndexOf(question), 1);
    tellShellUnsaved(held.at(-1) ?? null);
  };
}

// While `questionKey` is set, leaving the page (closing the window, reloading it) asks first, with
// that text. The window's shell asks the page before it closes; a page that holds nothing closes
// at once. The shell is also told, so that a logout waits for the work meanwhile.
export function useAskBeforeLeaving(questionKey: string | null): void {
  const { t } = useTranslation();
  const question = questionKey === null ? null : t(questionKey);
  useEffect(() => {
    if (question === null) return;
    const ask = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      // The text of the question; the web view hands it to the shell.
      event.returnValue = question;
      return question;
    };
    window.addEventListener('beforeunload', ask);
    const release = hold(question);
    return () => {
      window.removeEventListener('beforeunload', ask);
      release();
    };
  }, [question]);
}

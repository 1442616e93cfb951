import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';

// While `questionKey` is set, leaving the page (closing the window, reloading it) asks first, with
// that text. The window's shell asks the page before it closes; a page that holds nothing closes
// at once.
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
    return () => window.removeEventListener('beforeunload', ask);
  }, [question]);
}

import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';

// Once another program has changed the database's journal, the shell saves nothing more until the
// next start: the user is told so once, whichever screen's save or load met it first. The data
// service is a chunk that Home does not wait for; no call of it can fail before it has loaded.
export function useJournalChangedNotice(): void {
  const { t } = useTranslation();
  useEffect(() => {
    let stop: (() => void) | null = null;
    let ended = false;
    void import('../data').then(({ onJournalChanged }) => {
      if (!ended) stop = onJournalChanged(() => window.alert(t('settings.data.journalChanged')));
    });
    return () => {
      ended = true;
      stop?.();
    };
  }, [t]);
}

import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { onJournalChanged } from '../data';

// Once another program has changed the database's journal, the shell saves nothing more until the
// next start: the user is told so once, whichever screen's save or load met it first.
export function useJournalChangedNotice(): void {
  const { t } = useTranslation();
  useEffect(() => onJournalChanged(() => window.alert(t('settings.data.journalChanged'))), [t]);
}

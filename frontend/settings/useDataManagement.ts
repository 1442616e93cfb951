import { useRef, useState, type ChangeEvent } from 'react';
import { useTranslation } from 'react-i18next';
import {
  clearAllData,
  exportBackupFile,
  getAllSettings,
  importAllData,
  type BackupFile,
  type CancelToken,
  type ImportProgress,
} from '../data';
import { useAskBeforeLeaving } from '../shared/askBeforeLeaving';
import { isBackupFile } from './isBackupFile';
import { latestValue, type LatestValue } from './latestValue';
import { oncePerFrame } from './oncePerFrame';
import { showAlert } from '../shared/showAlert';

export interface DataManagement {
  exporting: boolean;
  importing: boolean;
  clearing: boolean;
  pendingBackup: BackupFile | null;
  // Read by the progress lines alone, so that a report draws them and not the whole card.
  progress: LatestValue<ImportProgress | null>;
  clearDialogOpen: boolean;
  exportAll(): void;
  chooseFile(event: ChangeEvent<HTMLInputElement>): void;
  forgetBackup(): void;
  runImport(): Promise<void>;
  cancelImport(): void;
  openClearDialog(): void;
  closeClearDialog(): void;
  clearAll(): Promise<void>;
}

// `showStored` puts the settings a completed import leaves into the rest of the screen.
export function useDataManagement(showStored: (settings: Record<string, string>) => Promise<void>): DataManagement {
  const { t } = useTranslation();
  const [exporting, setExporting] = useState(false);
  const [importing, setImporting] = useState(false);
  const [clearing, setClearing] = useState(false);
  const [pendingBackup, setPendingBackup] = useState<BackupFile | null>(null);
  const [progress] = useState(() => latestValue<ImportProgress | null>(null));
  const [clearDialogOpen, setClearDialogOpen] = useState(false);
  const token = useRef<CancelToken>({ cancelled: false });
  // Closing the window would leave the backup half added, without a word later.
  useAskBeforeLeaving(importing ? 'closing.importRunning' : null);

  const exportAll = () => {
    setExporting(true);
    exportBackupFile()
      .catch((error: unknown) => console.error('[settings] the export failed:', error))
      .finally(() => setExporting(false));
  };

  const chooseFile = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Emptied at once, so that picking the same file again is noticed.
    event.target.value = '';
    if (!file) return;
    file.text().then(
      (text) => {
        let parsed: unknown;
        try {
          parsed = JSON.parse(text);
        } catch {
          void showAlert(t('settings.data.parseError'));
          return;
        }
        if (isBackupFile(parsed)) setPendingBackup(parsed);
        else void showAlert(t('settings.data.invalidFile'));
      },
      () => void showAlert(t('settings.data.invalidFile')),
    );
  };

  const runImport = async () => {
    const backup = pendingBackup;
    if (!backup) return;
    token.current.cancelled = false;
    progress.set(null);
    setPendingBackup(null);
    setImporting(true);
    try {
      const result = await importAllData(backup, token.current, oncePerFrame(progress.set));
      if (!result.cancelled) {
        await showStored(await getAllSettings());
        const { keptApart: count } = result;
        await showAlert(count > 0 ? t('settings.data.importKeptApart', { count }) : t('settings.data.importComplete'));
      }
    } catch (error) {
      console.error('[settings] the import failed:', error);
      await showAlert(t('settings.data.importFailed'));
    } finally {
      setImporting(false);
    }
  };

  const clearAll = async () => {
    setClearDialogOpen(false);
    setClearing(true);
    try {
      await clearAllData();
      await showAlert(t('settings.data.clearComplete'));
    } catch (error) {
      console.error('[settings] clearing the data failed:', error);
      await showAlert(t('settings.data.clearFailed'));
    } finally {
      setClearing(false);
    }
  };

  return {
    exporting,
    importing,
    clearing,
    pendingBackup,
    progress,
    clearDialogOpen,
    exportAll,
    chooseFile,
    forgetBackup: () => setPendingBackup(null),
    runImport,
    cancelImport: () => {
      token.current.cancelled = true;
    },
    openClearDialog: () => setClearDialogOpen(true),
    closeClearDialog: () => setClearDialogOpen(false),
    clearAll,
  };
}

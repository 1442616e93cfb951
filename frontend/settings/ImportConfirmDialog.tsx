import {
  Button,
  Dialog,
  DialogActions,
  DialogBody,
  DialogContent,
  DialogSurface,
  DialogTitle,
  Text,
  makeStyles,
  tokens,
} from '@fluentui/react-components';
import { WarningRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { BackupFile } from '../data';
import { useDialogStartFocus } from '../shared/dialogFocus';
import { backupDate } from './backupDate';

const useStyles = makeStyles({
  surface: { maxWidth: '400px' },
  body: { display: 'flex', gap: tokens.spacingHorizontalM, alignItems: 'flex-start' },
  icon: { fontSize: '20px', flexShrink: 0, color: tokens.colorStatusWarningForeground1 },
  texts: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalS },
  count: { color: tokens.colorNeutralForeground3 },
});

export interface ImportConfirmDialogProps {
  backup: BackupFile | null;
  onCancel: () => void;
  onImport: () => void;
}

export function ImportConfirmDialog({ backup, onCancel, onImport }: ImportConfirmDialogProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  const safe = useDialogStartFocus<HTMLButtonElement>(backup !== null);
  return (
    <Dialog open={backup !== null} onOpenChange={(_event, data) => !data.open && onCancel()}>
      <DialogSurface className={styles.surface}>
        {backup && (
          <DialogBody>
            <DialogTitle>{t('settings.data.importDialogTitle')}</DialogTitle>
            <DialogContent className={styles.body}>
              <WarningRegular className={styles.icon} aria-hidden />
              <div className={styles.texts}>
                <Text size={300}>{t('settings.data.importDialogBody', { date: backupDate(backup.exportedAt) })}</Text>
                <Text size={200} className={styles.count}>
                  {t('settings.data.importDialogCount', {
                    patients: backup.data.patients.length,
                    visits: backup.data.visits.length,
                    encounters: backup.data.encounters.length,
                  })}
                </Text>
              </div>
            </DialogContent>
            <DialogActions>
              <Button ref={safe} appearance="secondary" onClick={onCancel}>
                {t('settings.data.cancel')}
              </Button>
              <Button appearance="primary" onClick={onImport}>
                {t('settings.data.importDialogConfirm')}
              </Button>
            </DialogActions>
          </DialogBody>
        )}
      </DialogSurface>
    </Dialog>
  );
}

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
  shorthands,
  tokens,
} from '@fluentui/react-components';
import { WarningRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { useDialogStartFocus } from '../shared/dialogFocus';

const useStyles = makeStyles({
  surface: { maxWidth: '380px' },
  body: { display: 'flex', gap: tokens.spacingHorizontalM, alignItems: 'flex-start' },
  icon: { fontSize: '20px', flexShrink: 0, color: tokens.colorStatusDangerForeground1 },
  actions: { display: 'flex', justifyContent: 'space-between', width: '100%' },
  danger: {
    color: tokens.colorStatusDangerForeground1,
    ...shorthands.borderColor(tokens.colorStatusDangerBorder2),
  },
});

export interface ClearDataDialogProps {
  open: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}

export function ClearDataDialog({ open, onCancel, onConfirm }: ClearDataDialogProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  const safe = useDialogStartFocus<HTMLButtonElement>(open);
  return (
    <Dialog open={open} onOpenChange={(_event, data) => !data.open && onCancel()}>
      <DialogSurface className={styles.surface}>
        <DialogBody>
          <DialogTitle>{t('settings.data.clearDialogTitle')}</DialogTitle>
          <DialogContent className={styles.body}>
            <WarningRegular className={styles.icon} aria-hidden />
            <Text size={300}>{t('settings.data.clearDialogBody')}</Text>
          </DialogContent>
          <DialogActions fluid className={styles.actions}>
            <Button appearance="outline" className={styles.danger} onClick={onConfirm}>
              {t('settings.data.clearDialogConfirm')}
            </Button>
            <Button ref={safe} appearance="secondary" onClick={onCancel}>
              {t('settings.data.cancel')}
            </Button>
          </DialogActions>
        </DialogBody>
      </DialogSurface>
    </Dialog>
  );
}

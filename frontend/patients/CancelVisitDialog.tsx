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
import { CalendarRegular, ClockRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { Visit } from '../data';
import { useDialogStartFocus } from '../shared/dialogFocus';
import { formatShortDate, formatVisitTimeRange } from './detailFormats';

const useStyles = makeStyles({
  surface: { maxWidth: '360px' },
  when: {
    display: 'flex',
    alignItems: 'center',
    gap: tokens.spacingHorizontalS,
    marginTop: tokens.spacingVerticalM,
  },
  muted: { color: tokens.colorNeutralForeground3 },
  danger: {
    color: tokens.colorPaletteRedForeground1,
    ...shorthands.borderColor(tokens.colorPaletteRedBorder2),
  },
});

export interface CancelVisitDialogProps {
  open: boolean;
  visit: Visit;
  cancelling: boolean;
  onKeep: () => void;
  onConfirm: () => void;
}

// Stays mounted while it closes: a modal removed while open would leave the page hidden from
// assistive technology behind it.
export function CancelVisitDialog({ open, visit, cancelling, onKeep, onConfirm }: CancelVisitDialogProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const safe = useDialogStartFocus<HTMLButtonElement>(open);
  return (
    <Dialog open={open} modalType="modal" onOpenChange={(_, data) => !data.open && !cancelling && onKeep()}>
      <DialogSurface className={styles.surface}>
        <DialogBody>
          <DialogTitle>{t('patientDetail.cancelVisitTitle')}</DialogTitle>
          <DialogContent>
            <Text>{t('patientDetail.cancelVisitConfirm')}</Text>
            {visit.scheduledAt && (
              <div className={styles.when}>
                <ClockRegular aria-hidden />
                <Text weight="semibold">{formatVisitTimeRange(visit)}</Text>
                <CalendarRegular aria-hidden />
                <Text size={200} className={styles.muted}>
                  {formatShortDate(visit.scheduledAt)}
                </Text>
              </div>
            )}
          </DialogContent>
          <DialogActions fluid>
            <Button ref={safe} appearance="secondary" disabled={cancelling} onClick={onKeep}>
              {t('patientDetail.keepAppointment')}
            </Button>
            <Button className={styles.danger} disabled={cancelling} onClick={onConfirm}>
              {t(cancelling ? 'scheduleVisit.buttons.cancelling' : 'scheduleVisit.buttons.cancelVisit')}
            </Button>
          </DialogActions>
        </DialogBody>
      </DialogSurface>
    </Dialog>
  );
}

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
import { AddRegular, CallRegular, ClockRegular, LinkRegular, NoteAddRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { Visit } from '../data';
import { DEFAULT_DURATION_MINUTES, formatShortDate, formatTimeRange } from './calendarTime';

const useStyles = makeStyles({
  // Each side as wide as its labels on one line.
  actions: { whiteSpace: 'nowrap' },
  surface: { maxWidth: '360px' },
  items: { display: 'flex', flexDirection: 'column', alignItems: 'flex-start', gap: tokens.spacingVerticalS },
  item: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalS },
  icon: { fontSize: '16px', color: tokens.colorNeutralForeground3 },
  muted: { color: tokens.colorNeutralForeground3 },
  brand: { color: tokens.colorBrandForeground1 },
  cancelVisit: {
    color: tokens.colorStatusDangerForeground1,
    border: `1px solid ${tokens.colorStatusDangerForeground1}`,
  },
});

export interface VisitDetailsDialogProps {
  open: boolean;
  visit: Visit | null;
  cancelling: boolean;
  // Whether it was reached from a slot still to come, where another visit can be booked.
  canSchedule: boolean;
  onClose: () => void;
  onCancelVisit: () => void;
  onSchedule: () => void;
  onViewPatient: () => void;
  onNewEncounter: () => void;
}

export function VisitDetailsDialog(props: VisitDetailsDialogProps) {
  const { open, visit, cancelling, canSchedule, onClose, onCancelVisit, onSchedule, onViewPatient, onNewEncounter } = props;
  const { t } = useTranslation();
  const styles = useStyles();
  if (!visit) return null;
  const scheduledAt = visit.scheduledAt ?? '';
  return (
    <Dialog open={open} onOpenChange={(_event, data) => !data.open && onClose()}>
      <DialogSurface className={styles.surface}>
        <DialogBody>
          <DialogTitle>{visit.patientName}</DialogTitle>
          <DialogContent className={styles.items}>
            <div className={styles.item}>
              <ClockRegular className={styles.icon} />
              <Text weight="semibold">{formatTimeRange(scheduledAt, visit.durationMinutes ?? DEFAULT_DURATION_MINUTES)}</Text>
              <Text size={200} className={styles.muted}>
                {formatShortDate(scheduledAt)}
              </Text>
            </div>
            <div className={styles.item}>
              <CallRegular className={styles.icon} />
              <Text>{visit.phone}</Text>
            </div>
            {visit.patientId !== null && (
              <Button size="small" appearance="subtle" className={styles.brand} icon={<LinkRegular />} onClick={onViewPatient}>
                {t('scheduleVisit.registeredPatient')}
              </Button>
            )}
            <Button size="small" appearance="subtle" icon={<NoteAddRegular />} onClick={onNewEncounter}>
              {t('scheduleVisit.buttons.newEncounter')}
            </Button>
          </DialogContent>
          <DialogActions position="start" className={styles.actions}>
            <Button size="small" appearance="outline" className={styles.cancelVisit} disabled={cancelling} onClick={onCancelVisit}>
              {cancelling ? t('scheduleVisit.buttons.cancelling') : t('scheduleVisit.buttons.cancelVisit')}
            </Button>
          </DialogActions>
          {/* Small buttons: at the default size the three labels do not fit the dialog's width on one line. */}
          <DialogActions position="end" className={styles.actions}>
            {canSchedule && (
              <Button size="small" appearance="primary" icon={<AddRegular />} onClick={onSchedule}>
                {t('scheduleVisit.buttons.schedule')}
              </Button>
            )}
            <Button size="small" appearance="secondary" onClick={onClose}>
              {t('scheduleVisit.buttons.close')}
            </Button>
          </DialogActions>
        </DialogBody>
      </DialogSurface>
    </Dialog>
  );
}

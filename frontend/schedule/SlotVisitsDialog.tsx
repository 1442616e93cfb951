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
import { AddRegular, LinkRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { Visit } from '../data';
import { DEFAULT_DURATION_MINUTES, formatTimeRange } from './calendarTime';

const useStyles = makeStyles({
  // Each side as wide as its labels on one line.
  actions: { whiteSpace: 'nowrap' },
  surface: { maxWidth: '360px' },
  visits: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalXS },
  visit: {
    display: 'flex',
    flexDirection: 'column',
    padding: `${tokens.spacingVerticalXS} ${tokens.spacingHorizontalM}`,
    borderRadius: tokens.borderRadiusMedium,
    backgroundColor: tokens.colorNeutralBackground2,
    border: `1px solid ${tokens.colorNeutralStroke2}`,
    cursor: 'pointer',
    textAlign: 'left',
    fontFamily: 'inherit',
    color: 'inherit',
  },
  time: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalXS, color: tokens.colorNeutralForeground3 },
  link: { fontSize: '10px', color: tokens.colorBrandForeground1 },
});

export interface SlotVisitsDialogProps {
  open: boolean;
  title: string;
  visits: readonly Visit[];
  // Whether the slot it was reached from is still to come, so another visit can be booked there.
  canSchedule: boolean;
  onClose: () => void;
  onOpenVisit: (visit: Visit) => void;
  onSchedule: () => void;
}

export function SlotVisitsDialog({ open, title, visits, canSchedule, onClose, onOpenVisit, onSchedule }: SlotVisitsDialogProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <Dialog open={open} onOpenChange={(_event, data) => !data.open && onClose()}>
      <DialogSurface className={styles.surface}>
        <DialogBody>
          <DialogTitle>{title}</DialogTitle>
          <DialogContent className={styles.visits}>
            {visits.map((visit) => (
              <button key={visit.id} type="button" className={styles.visit} onClick={() => onOpenVisit(visit)}>
                <Text weight="semibold">{visit.patientName}</Text>
                <span className={styles.time}>
                  <Text size={200}>
                    {formatTimeRange(visit.scheduledAt ?? '', visit.durationMinutes ?? DEFAULT_DURATION_MINUTES)}
                  </Text>
                  {visit.patientId !== null && <LinkRegular className={styles.link} />}
                </span>
              </button>
            ))}
          </DialogContent>
          {canSchedule && (
            <DialogActions position="start" className={styles.actions}>
              <Button size="small" appearance="primary" icon={<AddRegular />} onClick={onSchedule}>
                {t('scheduleVisit.buttons.schedule')}
              </Button>
            </DialogActions>
          )}
          <DialogActions position="end" className={styles.actions}>
            <Button size="small" appearance="secondary" onClick={onClose}>
              {t('scheduleVisit.buttons.close')}
            </Button>
          </DialogActions>
        </DialogBody>
      </DialogSurface>
    </Dialog>
  );
}

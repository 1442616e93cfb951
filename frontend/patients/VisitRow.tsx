import type { Ref } from 'react';
import { Badge, Button, Text, makeStyles, tokens } from '@fluentui/react-components';
import { CalendarRegular, ClockRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { Visit, VisitStatus } from '../data';
import { valueText } from '../i18n/valueText';
import { formatShortDate, formatVisitTimeRange } from './detailFormats';

const useStyles = makeStyles({
  row: {
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'space-between',
    gap: tokens.spacingHorizontalM,
    padding: `${tokens.spacingVerticalS} ${tokens.spacingHorizontalM}`,
    borderRadius: tokens.borderRadiusMedium,
    backgroundColor: tokens.colorNeutralBackground2,
  },
  when: { display: 'flex', alignItems: 'center', flexWrap: 'wrap', gap: tokens.spacingHorizontalM },
  part: { display: 'inline-flex', alignItems: 'center', gap: tokens.spacingHorizontalXS },
  icon: { fontSize: '14px', color: tokens.colorNeutralForeground3 },
  muted: { color: tokens.colorNeutralForeground3 },
  cancel: { color: tokens.colorPaletteRedForeground1 },
});

const statusColours = { scheduled: 'informative', completed: 'success', cancelled: 'danger' } as const;
const statusKeys: Record<VisitStatus, string> = {
  scheduled: 'scheduleVisit.status.scheduled',
  completed: 'scheduleVisit.status.completed',
  cancelled: 'scheduleVisit.status.cancelled',
};

export interface VisitRowProps {
  visit: Visit;
  // Given for an upcoming visit, which can be cancelled from its row.
  onCancel?: () => void;
  cancelRef?: Ref<HTMLButtonElement>;
}

export function VisitRow({ visit, onCancel, cancelRef }: VisitRowProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const upcoming = onCancel !== undefined;
  const badge = (
    <Badge appearance="tint" color={upcoming ? 'success' : (statusColours[visit.status] ?? 'informative')}>
      {valueText(t, statusKeys, visit.status)}
    </Badge>
  );
  return (
    <div className={styles.row} role="listitem">
      <div className={styles.when}>
        {visit.scheduledAt && (
          <>
            <span className={styles.part}>
              <ClockRegular className={styles.icon} aria-hidden />
              <Text weight="semibold">{formatVisitTimeRange(visit)}</Text>
            </span>
            <span className={styles.part}>
              <CalendarRegular className={styles.icon} aria-hidden />
              <Text size={200} className={styles.muted}>
                {formatShortDate(visit.scheduledAt)}
              </Text>
            </span>
          </>
        )}
        {upcoming && badge}
      </div>
      {upcoming ? (
        <Button ref={cancelRef} size="small" appearance="subtle" className={styles.cancel} onClick={onCancel}>
          {t('scheduleVisit.buttons.cancelVisit')}
        </Button>
      ) : (
        badge
      )}
    </div>
  );
}

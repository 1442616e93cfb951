import { useCallback, useEffect, useRef } from 'react';
import { Badge, Spinner, Text, makeStyles, tokens, useRestoreFocusTarget } from '@fluentui/react-components';
import { CalendarLtrRegular, ClockRegular, LinkRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { Visit } from '../data';
import { pressedBy } from '../shared/pressKeys';
import { formatShortDate, formatTimeOfDay } from './calendarTime';

// The next page is asked for once the list's end is this close to being in view.
const END_MARGIN_PX = 40;

const useStyles = makeStyles({
  column: {
    display: 'flex',
    flexDirection: 'column',
    width: '240px',
    flexShrink: 0,
    minHeight: 0,
    gap: tokens.spacingVerticalS,
    '@media (max-width: 768px)': { width: '100%', maxHeight: '220px' },
  },
  header: { display: 'flex', alignItems: 'center', justifyContent: 'space-between' },
  empty: {
    flexGrow: 1,
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    justifyContent: 'center',
    gap: tokens.spacingVerticalXS,
    minHeight: '80px',
    border: `1px solid ${tokens.colorNeutralStroke2}`,
    borderRadius: tokens.borderRadiusMedium,
    color: tokens.colorNeutralForeground3,
  },
  emptyIcon: { fontSize: '24px' },
  list: {
    flexGrow: 1,
    minHeight: 0,
    overflowY: 'auto',
    border: `1px solid ${tokens.colorNeutralStroke2}`,
    borderRadius: tokens.borderRadiusMedium,
  },
  row: {
    display: 'flex',
    flexDirection: 'column',
    padding: `${tokens.spacingVerticalXS} ${tokens.spacingHorizontalS}`,
    borderBottom: `1px solid ${tokens.colorNeutralStroke3}`,
    cursor: 'pointer',
    ':hover': { backgroundColor: tokens.colorNeutralBackground1Hover },
  },
  firstLine: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalXS, minWidth: 0 },
  link: { fontSize: '11px', color: tokens.colorBrandForeground1, flexShrink: 0 },
  name: { overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' },
  secondLine: {
    display: 'flex',
    alignItems: 'center',
    gap: tokens.spacingHorizontalXS,
    fontSize: '10px',
    lineHeight: '14px',
    color: tokens.colorNeutralForeground3,
  },
  clock: { fontSize: '11px' },
  spinner: { display: 'flex', justifyContent: 'center', padding: tokens.spacingVerticalXS },
});

export interface UpcomingVisitsListProps {
  rows: readonly Visit[];
  count: number;
  loading: boolean;
  onLoadMore: () => void;
  onOpen: (visit: Visit) => void;
}

// Soonest first. The next page loads whenever fewer rows are held than the count and the list's
// end is in view: on a scroll, and also right after a load, since a list shorter than its box
// cannot be scrolled at all.
export function UpcomingVisitsList({ rows, count, loading, onLoadMore, onOpen }: UpcomingVisitsListProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  const list = useRef<HTMLDivElement>(null);
  // The visit's dialog hands the focus back to its row when it closes.
  const opensDialog = useRestoreFocusTarget();

  const loadIfEndInView = useCallback(() => {
    const box = list.current;
    if (!box || loading || rows.length >= count) return;
    if (box.scrollTop + box.clientHeight >= box.scrollHeight - END_MARGIN_PX) onLoadMore();
  }, [loading, rows.length, count, onLoadMore]);

  useEffect(() => {
    loadIfEndInView();
    window.addEventListener('resize', loadIfEndInView);
    return () => window.removeEventListener('resize', loadIfEndInView);
  }, [loadIfEndInView]);

  return (
    <aside className={styles.column} aria-label={t('scheduleVisit.upcoming')}>
      <div className={styles.header}>
        <Text weight="semibold">{t('scheduleVisit.upcoming')}</Text>
        {count > 0 && (
          <Badge size="small" appearance="tint" color="brand">
            {count}
          </Badge>
        )}
      </div>
      {rows.length === 0 && !loading ? (
        <div className={styles.empty}>
          <CalendarLtrRegular className={styles.emptyIcon} />
          <Text size={200}>{t('scheduleVisit.noUpcoming')}</Text>
        </div>
      ) : (
        <div ref={list} className={styles.list} onScroll={loadIfEndInView} data-testid="upcoming-list">
          {rows.map((visit) => (
            <div
              {...opensDialog}
              key={visit.id}
              role="button"
              tabIndex={0}
              className={styles.row}
              onClick={() => onOpen(visit)}
              onKeyDown={pressedBy(() => onOpen(visit))}
            >
              <div className={styles.firstLine}>
                {visit.patientId !== null && <LinkRegular className={styles.link} />}
                <Text weight="semibold" className={styles.name}>
                  {visit.patientName}
                </Text>
              </div>
              <div className={styles.secondLine}>
                <ClockRegular className={styles.clock} />
                <span>{`${formatShortDate(visit.scheduledAt ?? '')} · ${formatTimeOfDay(visit.scheduledAt ?? '')}`}</span>
              </div>
            </div>
          ))}
          {loading && (
            <div className={styles.spinner}>
              <Spinner size="tiny" />
            </div>
          )}
        </div>
      )}
    </aside>
  );
}

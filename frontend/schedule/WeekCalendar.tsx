import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import {
  Badge,
  Button,
  Text,
  makeStyles,
  mergeClasses,
  tokens,
  useRestoreFocusTarget,
} from '@fluentui/react-components';
import { ChevronLeftRegular, ChevronRightRegular, LinkRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { Visit } from '../data';
import { pressedBy } from '../shared/pressKeys';
import {
  addDays,
  DEFAULT_DURATION_MINUTES,
  formatTimeRange,
  formatWeekRange,
  isPastSlot,
  isToday,
  startOfWeek,
  toDateKey,
  visitsInSlot,
  weekDates,
  weekdayAbbreviations,
  weekdayIndex,
} from './calendarTime';
import { daySlots, firstScrollTop, slotRowHeight, type DaySlot } from './weekGrid';
import { useWeekGridKeys } from './useWeekGridKeys';

const narrow = '@media (max-width: 768px)';
const columns = '52px repeat(7, minmax(0, 1fr))';

const useStyles = makeStyles({
  calendar: { display: 'flex', flexDirection: 'column', flexGrow: 1, minWidth: 0, minHeight: 0 },
  navigation: {
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'space-between',
    paddingTop: tokens.spacingVerticalS,
    paddingBottom: tokens.spacingVerticalS,
  },
  weekLabel: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalS },
  box: {
    display: 'flex',
    flexDirection: 'column',
    flexGrow: 1,
    minHeight: 0,
    border: `1px solid ${tokens.colorNeutralStroke2}`,
    borderRadius: tokens.borderRadiusMedium,
    overflow: 'hidden',
  },
  header: {
    display: 'grid',
    gridTemplateColumns: columns,
    minWidth: '480px',
    borderBottom: `2px solid ${tokens.colorNeutralStroke2}`,
    flexShrink: 0,
  },
  dayHead: {
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    paddingTop: tokens.spacingVerticalXS,
    paddingBottom: tokens.spacingVerticalXS,
  },
  dayName: { fontSize: '10px', lineHeight: '14px', fontWeight: tokens.fontWeightSemibold, color: tokens.colorNeutralForeground3 },
  dayNumber: { fontSize: '16px', lineHeight: '22px' },
  todayHead: { backgroundColor: tokens.colorBrandBackground2 },
  todayText: { color: tokens.colorBrandForeground1 },
  todayNumber: { color: tokens.colorBrandForeground1, fontWeight: tokens.fontWeightBold },
  body: { flexGrow: 1, overflow: 'auto', minHeight: 0 },
  // WebKit draws a scroll area's overlay indicator over everything, an open dialog too, where it
  // looks like the dialog's own scroll bar: the week does not scroll while a dialog covers it.
  covered: { overflowY: 'hidden' },
  grid: { display: 'grid', gridTemplateColumns: columns, minWidth: '480px' },
  timeCell: {
    boxSizing: 'border-box',
    height: `${slotRowHeight}px`,
    fontSize: '10px',
    lineHeight: '12px',
    textAlign: 'right',
    paddingRight: '6px',
    paddingTop: '2px',
    color: tokens.colorNeutralForeground3,
    backgroundColor: tokens.colorNeutralBackground2,
  },
  hourLine: { borderTop: `1px solid ${tokens.colorNeutralStroke2}` },
  slot: {
    boxSizing: 'border-box',
    height: `${slotRowHeight}px`,
    padding: '1px 3px',
    borderRight: `1px solid ${tokens.colorNeutralStroke3}`,
    borderBottom: `1px solid ${tokens.colorNeutralStroke3}`,
    cursor: 'pointer',
    minWidth: 0,
    ':hover': { backgroundColor: tokens.colorNeutralBackground1Hover },
  },
  todaySlot: {
    backgroundColor: tokens.colorBrandBackground2,
    ':hover': { backgroundColor: tokens.colorBrandBackground2Hover },
  },
  pastSlot: {
    backgroundColor: tokens.colorNeutralBackground3,
    cursor: 'default',
    ':hover': { backgroundColor: tokens.colorNeutralBackground3 },
  },
  chip: {
    display: 'flex',
    alignItems: 'center',
    gap: '2px',
    width: '100%',
    height: '100%',
    boxSizing: 'border-box',
    padding: '0 5px',
    border: 'none',
    borderRadius: tokens.borderRadiusSmall,
    backgroundColor: tokens.colorBrandBackground,
    color: tokens.colorNeutralForegroundOnBrand,
    fontFamily: 'inherit',
    fontSize: '10px',
    lineHeight: '12px',
    textAlign: 'left',
    cursor: 'pointer',
  },
  greyChip: { backgroundColor: tokens.colorNeutralBackground5, color: tokens.colorNeutralForeground3 },
  chipName: { flexGrow: 1, minWidth: 0, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' },
  chipLink: { fontSize: '9px', flexShrink: 0 },
  footer: {
    display: 'flex',
    alignItems: 'center',
    gap: tokens.spacingHorizontalS,
    paddingTop: tokens.spacingVerticalS,
    [narrow]: { display: 'none' },
  },
  hint: { color: tokens.colorNeutralForeground3 },
});

export interface WeekCalendarProps {
  monday: Date;
  visits: readonly Visit[];
  upcomingCount: number;
  onWeekChange: (monday: Date) => void;
  onFreeSlot: (day: Date, label: string) => void;
  onVisit: (visit: Visit, day: Date, label: string) => void;
  onSeveralVisits: (visits: Visit[], day: Date, label: string) => void;
  // A dialog of the schedule is open over the week.
  covered?: boolean;
}

// The week from Monday to Sunday as 15-minute slots, with its navigation and footer. Today, past
// slots and the current week are read from the clock at every draw.
export function WeekCalendar(props: WeekCalendarProps) {
  const { monday, visits, upcomingCount, onWeekChange, covered = false } = props;
  const { t } = useTranslation();
  const styles = useStyles();
  const body = useRef<HTMLDivElement>(null);
  const days = weekDates(monday);
  // One Tab stop for the whole week; the arrow keys move between its slots and chips.
  const gridKeys = useWeekGridKeys(days.length);
  const isCurrentWeek = toDateKey(monday) === toDateKey(startOfWeek(new Date()));
  const nextWeek = useRef<HTMLButtonElement>(null);
  // "Today" goes away with the week it leaves; the focus goes on into this week's grid.
  const [backToToday, setBackToToday] = useState(false);

  useLayoutEffect(() => {
    if (body.current) body.current.scrollTop = firstScrollTop(new Date());
  }, []);

  useEffect(() => {
    if (!backToToday || !isCurrentWeek) return;
    setBackToToday(false);
    const slots = body.current?.querySelectorAll<HTMLElement>('[data-slot][role="button"]') ?? [];
    const todayKey = toDateKey(new Date());
    const slot = [...slots].find((one) => one.dataset.slot?.startsWith(`${todayKey} `)) ?? slots[0];
    (slot ?? nextWeek.current)?.focus();
  }, [backToToday, isCurrentWeek]);

  const step = (weeks: number) => onWeekChange(addDays(monday, 7 * weeks));

  return (
    <div className={styles.calendar}>
      <div className={styles.navigation}>
        <Button appearance="subtle" icon={<ChevronLeftRegular />} aria-label={t('scheduleVisit.previousWeek')} onClick={() => step(-1)} />
        <div className={styles.weekLabel}>
          <Text size={400} weight="semibold">
            {formatWeekRange(monday)}
          </Text>
          {!isCurrentWeek && (
            <Button
              size="small"
              appearance="outline"
              onClick={() => {
                setBackToToday(true);
                onWeekChange(startOfWeek(new Date()));
              }}
            >
              Today
            </Button>
          )}
        </div>
        <Button
          ref={nextWeek}
          appearance="subtle"
          icon={<ChevronRightRegular />}
          aria-label={t('scheduleVisit.nextWeek')}
          onClick={() => step(1)}
        />
      </div>
      <div className={styles.box}>
        <div className={styles.header}>
          <div />
          {days.map((day) => {
            const today = isToday(day);
            return (
              <div key={toDateKey(day)} className={mergeClasses(styles.dayHead, today && styles.todayHead)}>
                <span className={mergeClasses(styles.dayName, today && styles.todayText)}>
                  {weekdayAbbreviations[weekdayIndex(day)]}
                </span>
                <span className={mergeClasses(styles.dayNumber, today && styles.todayNumber)}>{day.getDate()}</span>
              </div>
            );
          })}
        </div>
        <div ref={body} className={mergeClasses(styles.body, covered && styles.covered)} data-testid="week-grid">
          <div className={styles.grid} {...gridKeys}>
            {daySlots.map((slot) => (
              <SlotRow key={slot.label} slot={slot} days={days} {...props} />
            ))}
          </div>
        </div>
      </div>
      <div className={styles.footer}>
        <Text size={200} className={styles.hint}>
          {t('scheduleVisit.clickDayHint')}
        </Text>
        {upcomingCount > 0 && (
          <Badge appearance="filled" color="brand">{`${upcomingCount} ${t('scheduleVisit.scheduled')}`}</Badge>
        )}
      </div>
    </div>
  );
}

interface SlotRowProps extends WeekCalendarProps {
  slot: DaySlot;
  days: Date[];
}

function SlotRow({ slot, days, visits, onFreeSlot, onVisit, onSeveralVisits }: SlotRowProps) {
  const styles = useStyles();
  // A dialog opened from a slot or a chip hands the focus back to it when it closes.
  const opensDialog = useRestoreFocusTarget();
  const onHour = slot.minute === 0;
  return (
    <>
      <div className={mergeClasses(styles.timeCell, onHour && styles.hourLine)}>{onHour ? slot.label : ''}</div>
      {days.map((day) => {
        const past = isPastSlot(day, slot.hour, slot.minute);
        const here = visitsInSlot(visits, day, slot.hour, slot.minute);
        const openFree = () => {
          if (!past) onFreeSlot(day, slot.label);
        };
        return (
          <div
            {...opensDialog}
            key={toDateKey(day)}
            data-slot={`${toDateKey(day)} ${slot.label}`}
            role={past ? undefined : 'button'}
            aria-label={`${toDateKey(day)} ${slot.label}`}
            className={mergeClasses(
              styles.slot,
              onHour && styles.hourLine,
              isToday(day) && styles.todaySlot,
              past && styles.pastSlot,
            )}
            onClick={openFree}
            onKeyDown={pressedBy(openFree)}
          >
            {here.length === 1 && (
              <VisitChip
                visit={here[0]}
                grey={past || here[0].status === 'completed'}
                onClick={() => onVisit(here[0], day, slot.label)}
              />
            )}
            {here.length > 1 && (
              <button
                {...opensDialog}
                type="button"
                className={mergeClasses(styles.chip, past && styles.greyChip)}
                onClick={(event) => {
                  event.stopPropagation();
                  onSeveralVisits(here, day, slot.label);
                }}
              >
                <span className={styles.chipName}>{`${here.length} visits`}</span>
              </button>
            )}
          </div>
        );
      })}
    </>
  );
}

interface VisitChipProps {
  visit: Visit;
  grey: boolean;
  onClick: () => void;
}

function VisitChip({ visit, grey, onClick }: VisitChipProps) {
  const styles = useStyles();
  const opensDialog = useRestoreFocusTarget();
  const tooltip = `${visit.patientName} · ${formatTimeRange(visit.scheduledAt ?? '', visit.durationMinutes ?? DEFAULT_DURATION_MINUTES)}`;
  return (
    <button
      {...opensDialog}
      type="button"
      title={tooltip}
      className={mergeClasses(styles.chip, grey && styles.greyChip)}
      onClick={(event) => {
        event.stopPropagation();
        onClick();
      }}
    >
      <span className={styles.chipName}>{visit.patientName}</span>
      {visit.patientId !== null && visit.patientId !== undefined && <LinkRegular className={styles.chipLink} />}
    </button>
  );
}

import { useEffect, useState } from 'react';
import { makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '../shared/PageHeader';
import { trackEvent } from '../shared/trackEvent';
import { cancelVisit, initDatabase, scheduleVisit, type Visit, type VisitInput } from '../data';
import { isPastSlot, slotTitle, startOfWeek, toDateKey } from './calendarTime';
import { encounterPrefillOf, type EncounterPrefill } from '../shared/encounterPrefill';
import { NewVisitDialog } from './NewVisitDialog';
import { SlotVisitsDialog } from './SlotVisitsDialog';
import { UpcomingVisitsList } from './UpcomingVisitsList';
import { useUpcomingVisits } from './useUpcomingVisits';
import { useWeekVisits } from './useWeekVisits';
import { VisitDetailsDialog } from './VisitDetailsDialog';
import { WeekCalendar } from './WeekCalendar';
import { showAlert } from '../shared/showAlert';

const useStyles = makeStyles({
  screen: {
    display: 'flex',
    gap: tokens.spacingHorizontalL,
    boxSizing: 'border-box',
    height: 'calc(100vh - 48px)',
    padding: `${tokens.spacingVerticalM} ${tokens.spacingHorizontalL}`,
    overflow: 'hidden',
    '@media (max-width: 768px)': { flexDirection: 'column', height: 'auto', overflow: 'visible' },
  },
  calendarColumn: { display: 'flex', flexDirection: 'column', flexGrow: 1, minWidth: 0, minHeight: 0 },
});

export interface ScheduleScreenProps {
  onViewPatient: (patientId: number) => void;
  onNewEncounter: (prefill: EncounterPrefill) => void;
}

// The slot a visit dialog was reached from.
interface SelectedSlot {
  day: Date;
  time: string; // HH:MM
}

const slotIsAhead = (slot: SelectedSlot | null) => {
  if (!slot) return false;
  const [hour, minute] = slot.time.split(':').map(Number);
  return !isPastSlot(slot.day, hour, minute);
};

export function ScheduleScreen({ onViewPatient, onNewEncounter }: ScheduleScreenProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  const [monday, setMonday] = useState(() => startOfWeek(new Date()));
  const [opened, setOpened] = useState(false);
  const { visits, loadWeekVisits } = useWeekVisits();
  const upcoming = useUpcomingVisits();
  const { loadUpcomingVisits } = upcoming;
  const [selectedSlot, setSelectedSlot] = useState<SelectedSlot | null>(null);
  const [slotDialog, setSlotDialog] = useState<{ open: boolean; title: string; visits: Visit[] }>({
    open: false,
    title: '',
    visits: [],
  });
  const [details, setDetails] = useState<{ open: boolean; visit: Visit | null }>({ open: false, visit: null });
  const [cancelling, setCancelling] = useState(false);
  const [newVisit, setNewVisit] = useState({ open: false, day: '', time: '' });

  useEffect(() => {
    initDatabase().then(
      () => setOpened(true),
      (failure: unknown) => console.error('Failed to open the database:', failure),
    );
  }, []);

  useEffect(() => {
    if (opened) void loadWeekVisits(monday);
  }, [opened, monday, loadWeekVisits]);

  useEffect(() => {
    if (opened) void loadUpcomingVisits(0, false);
  }, [opened, loadUpcomingVisits]);

  const openNewVisitDialog = (day: Date, time: string) => setNewVisit({ open: true, day: toDateKey(day), time });
  const openVisitDetails = (visit: Visit) => {
    setCancelling(false);
    setDetails({ open: true, visit });
  };
  const closeDetails = () => setDetails((held) => ({ ...held, open: false }));

  // A failed reload only reaches the console: the change itself is stored, and saying otherwise
  // would have the user book or cancel again.
  const reloadAfterChange = async () => {
    await loadWeekVisits(monday);
    await loadUpcomingVisits(0, false);
  };

  const book = async (visit: VisitInput, linked: boolean) => {
    try {
      await scheduleVisit(visit);
    } catch (failure) {
      console.error('Failed to schedule visit:', failure);
      await showAlert(t('scheduleVisit.messages.error'));
      return;
    }
    void trackEvent('visit_scheduled', { linked_patient: linked ? 1 : 0 });
    setNewVisit((held) => ({ ...held, open: false }));
    await reloadAfterChange();
  };

  const cancelSelectedVisit = async () => {
    if (!details.visit) return;
    setCancelling(true);
    try {
      await cancelVisit(details.visit.id);
    } catch (failure) {
      console.error('Failed to cancel visit:', failure);
      await showAlert(t('scheduleVisit.messages.error'));
      setCancelling(false);
      return;
    }
    closeDetails();
    await reloadAfterChange();
    setCancelling(false);
  };

  const scheduleInSelectedSlot = () => {
    if (selectedSlot) openNewVisitDialog(selectedSlot.day, selectedSlot.time);
  };

  const canSchedule = slotIsAhead(selectedSlot);

  return (
    <div className={styles.screen}>
      <div className={styles.calendarColumn}>
        <PageHeader title={t('scheduleVisit.title')} subtitle={t('scheduleVisit.subtitle')} style={{ paddingBottom: '4px' }} />
        <WeekCalendar
          monday={monday}
          visits={visits}
          upcomingCount={upcoming.count}
          onWeekChange={setMonday}
          covered={slotDialog.open || details.open || newVisit.open}
          onFreeSlot={openNewVisitDialog}
          onVisit={(visit, day, time) => {
            setSelectedSlot({ day, time });
            openVisitDetails(visit);
          }}
          onSeveralVisits={(slotVisits, day, time) => {
            setSelectedSlot({ day, time });
            setSlotDialog({ open: true, title: slotTitle(day, time), visits: slotVisits });
          }}
        />
      </div>
      <UpcomingVisitsList
        rows={upcoming.rows}
        count={upcoming.count}
        loading={upcoming.loading}
        onLoadMore={() => void upcoming.loadNextPage()}
        onOpen={(visit) => {
          setSelectedSlot(null);
          openVisitDetails(visit);
        }}
      />
      <SlotVisitsDialog
        open={slotDialog.open}
        title={slotDialog.title}
        visits={slotDialog.visits}
        canSchedule={canSchedule}
        onClose={() => setSlotDialog((held) => ({ ...held, open: false }))}
        onOpenVisit={(visit) => {
          setSlotDialog((held) => ({ ...held, open: false }));
          openVisitDetails(visit);
        }}
        onSchedule={() => {
          setSlotDialog((held) => ({ ...held, open: false }));
          scheduleInSelectedSlot();
        }}
      />
      <VisitDetailsDialog
        open={details.open}
        visit={details.visit}
        cancelling={cancelling}
        canSchedule={canSchedule}
        onClose={closeDetails}
        onCancelVisit={() => void cancelSelectedVisit()}
        onSchedule={() => {
          closeDetails();
          scheduleInSelectedSlot();
        }}
        onViewPatient={() => {
          closeDetails();
          if (details.visit?.patientId) onViewPatient(details.visit.patientId);
        }}
        onNewEncounter={() => {
          closeDetails();
          if (details.visit) onNewEncounter(encounterPrefillOf(details.visit));
        }}
      />
      <NewVisitDialog
        open={newVisit.open}
        day={newVisit.day}
        time={newVisit.time}
        onClose={() => setNewVisit((held) => ({ ...held, open: false }))}
        onBook={book}
      />
    </div>
  );
}

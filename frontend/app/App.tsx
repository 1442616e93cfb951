import { Suspense, startTransition, useCallback, useEffect, useState } from 'react';
import { makeStyles } from '@fluentui/react-components';
import type { EncounterSnapshot } from '../encounters/encounterSnapshot';
import type { EncounterPrefill } from '../shared/encounterPrefill';
import { HomeScreen } from './HomeScreen';
import { RestartedNotice, windowWasRestarted } from './RestartedNotice';
import type { ScreenId } from './screenId';
import { screens, topBar, updateDialog } from './screens';
import { trackEvent, trackScreenView } from '../shared/trackEvent';
import { screenAreaAttribute } from '../shared/screenFocus';
import { useFocusKeeper } from './useFocusKeeper';
import { useInvalidFieldBelowBar } from './useInvalidFieldBelowBar';
import { useFocusManagerForPage } from './useFocusManagerForPage';
import { useJournalChangedNotice } from './useJournalChangedNotice';
import type { UpdateOffer } from './updateOffer';
import { useStartup } from './useStartup';

// Start-up parses and runs only Home: each screen with the bar over it, and the update dialog, is
// loaded when first shown or at idle once Home has drawn.
const EncounterSummaryScreen = screens['encounter-summary'].Component;
const NewEncounterScreen = screens['new-visit'].Component;
const PastVisitsScreen = screens['past-visits'].Component;
const PatientDetailScreen = screens['patient-detail'].Component;
const PatientListScreen = screens.patients.Component;
const RegisterPatientScreen = screens.register.Component;
const ScheduleScreen = screens.schedule.Component;
const AboutScreen = screens.about.Component;
const SettingsScreen = screens.settings.Component;
const TopBar = topBar.Component;
const UpdateDialog = updateDialog.Component;

// Drops the pending prefill on the turn after the form has opened, which, when the form's module
// is still loading, is later than the switch to it.
function ClearAfterOpening({ clear }: { clear: () => void }) {
  useEffect(() => {
    const timer = setTimeout(clear, 0);
    return () => clearTimeout(timer);
  }, [clear]);
  return null;
}

const useStyles = makeStyles({
  // The top bar is fixed over the window's top edge; this starts the screen below it. What the
  // focus or a form's check scrolls to stops below the bar too, a field with its label above it.
  screenArea: {
    paddingTop: '48px',
    '& *': { scrollMarginTop: '56px' },
    '& input, & textarea': { scrollMarginTop: '80px' },
  },
});

export function App() {
  const styles = useStyles();
  useFocusManagerForPage();
  useFocusKeeper();
  useInvalidFieldBelowBar();
  useJournalChangedNotice();
  const [currentScreen, setCurrentScreen] = useState<ScreenId>('home');
  const [selectedPatientId, setSelectedPatientId] = useState<number | null>(null);
  const [pendingPrefill, setPendingPrefill] = useState<EncounterPrefill | null>(null);
  const [snapshot, setSnapshot] = useState<EncounterSnapshot | null>(null);
  const [availableUpdate, setAvailableUpdate] = useState<UpdateOffer | null>(null);
  const [restarted, setRestarted] = useState(windowWasRestarted);

  useStartup(useCallback((offer: UpdateOffer) => setAvailableUpdate(offer), []));

  // A move to a screen whose module is there draws it at once, and its first loads go out before the
  // frame. One still loading is a transition that leaves the screen before it on view, where a
  // fallback would be held on view for a while before the screen could replace it. What a move
  // hands over changes with it.
  const show = (screen: ScreenId, handOver?: () => void) => {
    const move = () => {
      handOver?.();
      setCurrentScreen(screen);
      setRestarted(false);
    };
    if (screen === 'home' || (screens[screen].loaded() && topBar.loaded())) move();
    else startTransition(move);
  };
  const navigateFromHome = (screen: ScreenId) => {
    void trackScreenView(screen);
    show(screen);
  };
  const goHome = () => {
    void trackScreenView('home');
    show('home');
  };
  const viewPatient = (patientId: number) => show('patient-detail', () => setSelectedPatientId(patientId));
  const saved = (encounter: EncounterSnapshot) => {
    void trackEvent('encounter_saved');
    show('encounter-summary', () => setSnapshot(encounter));
  };
  const newVisit = () => show('new-visit', () => setSnapshot(null));
  // The form reads its prefill once when it opens; clearing it right after keeps a later visit to the form empty.
  const newEncounter = (prefill: EncounterPrefill) => show('new-visit', () => setPendingPrefill(prefill));
  const clearPrefill = useCallback(() => setPendingPrefill(null), []);

  const renderScreen = () => {
    switch (currentScreen) {
      case 'patients':
        return <PatientListScreen onAddPatient={() => show('register')} onViewPatient={viewPatient} />;
      case 'patient-detail':
        return selectedPatientId === null ? null : (
          <PatientDetailScreen patientId={selectedPatientId} onBack={() => show('patients')} />
        );
      case 'register':
        return <RegisterPatientScreen onSuccess={() => show('patients')} />;
      case 'new-visit':
        return (
          <>
            <NewEncounterScreen initialPatient={pendingPrefill} onSaved={saved} />
            {pendingPrefill !== null && <ClearAfterOpening clear={clearPrefill} />}
          </>
        );
      case 'encounter-summary':
        return snapshot === null ? null : <EncounterSummaryScreen snapshot={snapshot} onNewVisit={newVisit} />;
      case 'schedule':
        return <ScheduleScreen onViewPatient={viewPatient} onNewEncounter={newEncounter} />;
      case 'past-visits':
        return <PastVisitsScreen />;
      case 'settings':
        return <SettingsScreen />;
      case 'about':
        return <AboutScreen />;
      case 'home':
        return null;
    }
  };

  return (
    <>
      {availableUpdate !== null && (
        <Suspense fallback={null}>
          <UpdateDialog update={availableUpdate} onDismiss={() => setAvailableUpdate(null)} />
        </Suspense>
      )}
      {/* One boundary around every screen, Home included: a switch is a transition, so a screen
          whose module is still loading leaves the one before it shown until it can be drawn. */}
      <Suspense fallback={null}>
        {currentScreen === 'home' ? (
          <>
            <HomeScreen onNavigate={navigateFromHome} />
            {restarted && <RestartedNotice />}
          </>
        ) : (
          <>
            <TopBar onGoHome={goHome} />
            <div className={styles.screenArea} {...{ [screenAreaAttribute]: '' }}>
              {renderScreen()}
            </div>
          </>
        )}
      </Suspense>
    </>
  );
}

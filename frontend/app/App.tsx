import { Suspense, lazy, useCallback, useEffect, useState } from 'react';
import { makeStyles } from '@fluentui/react-components';
import type { EncounterSnapshot } from '../encounters/encounterSnapshot';
import type { EncounterPrefill } from '../shared/encounterPrefill';
import { HomeScreen } from './HomeScreen';
import type { ScreenId } from './screenId';
import { TopBar } from './TopBar';
import { trackEvent, trackScreenView } from '../shared/trackEvent';
import { useFocusManagerForPage } from './useFocusManagerForPage';
import type { UpdateOffer } from './updateOffer';
import { useStartup } from './useStartup';

// Start-up parses and runs only Home: each screen, and the update dialog, is loaded when first shown.
const EncounterSummaryScreen = lazy(() =>
  import('../encounters/EncounterSummaryScreen').then((m) => ({ default: m.EncounterSummaryScreen })),
);
const NewEncounterScreen = lazy(() =>
  import('../encounters/NewEncounterScreen').then((m) => ({ default: m.NewEncounterScreen })),
);
const PastVisitsScreen = lazy(() =>
  import('../past-visits/PastVisitsScreen').then((m) => ({ default: m.PastVisitsScreen })),
);
const PatientDetailScreen = lazy(() =>
  import('../patients/PatientDetailScreen').then((m) => ({ default: m.PatientDetailScreen })),
);
const PatientListScreen = lazy(() =>
  import('../patients/PatientListScreen').then((m) => ({ default: m.PatientListScreen })),
);
const RegisterPatientScreen = lazy(() =>
  import('../patients/RegisterPatientScreen').then((m) => ({ default: m.RegisterPatientScreen })),
);
const ScheduleScreen = lazy(() => import('../schedule/ScheduleScreen').then((m) => ({ default: m.ScheduleScreen })));
const AboutScreen = lazy(() => import('../settings/AboutScreen').then((m) => ({ default: m.AboutScreen })));
const SettingsScreen = lazy(() => import('../settings/SettingsScreen').then((m) => ({ default: m.SettingsScreen })));
const UpdateDialog = lazy(() => import('./UpdateDialog').then((m) => ({ default: m.UpdateDialog })));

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
  // The top bar is fixed over the window's top edge; this starts the screen below it.
  screenArea: { paddingTop: '48px' },
});

export function App() {
  const styles = useStyles();
  useFocusManagerForPage();
  const [currentScreen, setCurrentScreen] = useState<ScreenId>('home');
  const [selectedPatientId, setSelectedPatientId] = useState<number | null>(null);
  const [pendingPrefill, setPendingPrefill] = useState<EncounterPrefill | null>(null);
  const [snapshot, setSnapshot] = useState<EncounterSnapshot | null>(null);
  const [availableUpdate, setAvailableUpdate] = useState<UpdateOffer | null>(null);

  useStartup(useCallback((offer: UpdateOffer) => setAvailableUpdate(offer), []));

  const navigateFromHome = (screen: ScreenId) => {
    void trackScreenView(screen);
    setCurrentScreen(screen);
  };
  const goHome = () => {
    void trackScreenView('home');
    setCurrentScreen('home');
  };
  const viewPatient = (patientId: number) => {
    setSelectedPatientId(patientId);
    setCurrentScreen('patient-detail');
  };
  const saved = (encounter: EncounterSnapshot) => {
    void trackEvent('encounter_saved');
    setSnapshot(encounter);
    setCurrentScreen('encounter-summary');
  };
  const newVisit = () => {
    setSnapshot(null);
    setCurrentScreen('new-visit');
  };
  // The form reads its prefill once when it opens; clearing it right after keeps a later visit to the form empty.
  const newEncounter = (prefill: EncounterPrefill) => {
    setPendingPrefill(prefill);
    setCurrentScreen('new-visit');
  };
  const clearPrefill = useCallback(() => setPendingPrefill(null), []);

  const renderScreen = () => {
    switch (currentScreen) {
      case 'patients':
        return <PatientListScreen onAddPatient={() => setCurrentScreen('register')} onViewPatient={viewPatient} />;
      case 'patient-detail':
        return selectedPatientId === null ? null : (
          <PatientDetailScreen patientId={selectedPatientId} onBack={() => setCurrentScreen('patients')} />
        );
      case 'register':
        return <RegisterPatientScreen onSuccess={() => setCurrentScreen('patients')} />;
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
      {currentScreen === 'home' ? (
        <HomeScreen onNavigate={navigateFromHome} />
      ) : (
        <>
          <TopBar onGoHome={goHome} />
          {/* While a screen's module loads the area stays empty: a loading sign would only flash. */}
          <div className={styles.screenArea}>
            <Suspense fallback={null}>{renderScreen()}</Suspense>
          </div>
        </>
      )}
    </>
  );
}

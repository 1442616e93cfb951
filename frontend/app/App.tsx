import { useCallback, useState } from 'react';
import { makeStyles } from '@fluentui/react-components';
import { EncounterSummaryScreen } from '../encounters/EncounterSummaryScreen';
import type { EncounterSnapshot } from '../encounters/encounterSnapshot';
import { NewEncounterScreen } from '../encounters/NewEncounterScreen';
import { PastVisitsScreen } from '../past-visits/PastVisitsScreen';
import { PatientDetailScreen } from '../patients/PatientDetailScreen';
import { PatientListScreen } from '../patients/PatientListScreen';
import { RegisterPatientScreen } from '../patients/RegisterPatientScreen';
import type { EncounterPrefill } from '../schedule/encounterPrefill';
import { ScheduleScreen } from '../schedule/ScheduleScreen';
import { AboutScreen } from '../settings/AboutScreen';
import { SettingsScreen } from '../settings/SettingsScreen';
import { HomeScreen } from './HomeScreen';
import type { ScreenId } from './screenId';
import { TopBar } from './TopBar';
import { trackEvent, trackScreenView } from './trackEvent';
import { UpdateDialog } from './UpdateDialog';
import type { UpdateOffer } from './updateOffer';
import { useStartup } from './useStartup';

const useStyles = makeStyles({
  // The top bar is fixed over the window's top edge; this starts the screen below it.
  screenArea: { paddingTop: '48px' },
});

export function App() {
  const styles = useStyles();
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
    setTimeout(() => setPendingPrefill(null), 0);
  };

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
        return <NewEncounterScreen initialPatient={pendingPrefill} onSaved={saved} />;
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
        <UpdateDialog update={availableUpdate} onDismiss={() => setAvailableUpdate(null)} />
      )}
      {currentScreen === 'home' ? (
        <HomeScreen onNavigate={navigateFromHome} />
      ) : (
        <>
          <TopBar onGoHome={goHome} />
          <div className={styles.screenArea}>{renderScreen()}</div>
        </>
      )}
    </>
  );
}

import type { ReactElement } from 'react';
import { warmPdfToolkit } from '../shared/warmPdfToolkit';
import { whenIdle } from '../shared/whenIdle';
import { drawOffscreen } from './drawOffscreen';
import { screenModules } from './screenModules';

const ignore = () => {};

// The screens Home's cards open, as their first drawing needs them.
const firstDrawings: (() => Promise<ReactElement>)[] = [
  () => screenModules.patients().then(({ PatientListScreen }) => <PatientListScreen onAddPatient={ignore} onViewPatient={ignore} />),
  () => screenModules.schedule().then(({ ScheduleScreen }) => <ScheduleScreen onViewPatient={ignore} onNewEncounter={ignore} />),
  () => screenModules.pastVisits().then(({ PastVisitsScreen }) => <PastVisitsScreen />),
  () => screenModules.newVisit().then(({ NewEncounterScreen }) => <NewEncounterScreen initialPatient={null} onSaved={ignore} />),
  () => screenModules.settings().then(({ SettingsScreen }) => <SettingsScreen />),
  () => screenModules.about().then(({ AboutScreen }) => <AboutScreen />),
];

// What the first PDF would otherwise load: the documents' modules and the toolkit.
const pdfPieces = [
  () => import('../encounters/EncounterDocument'),
  () => import('../patients/PatientHistoryDocument'),
  warmPdfToolkit,
];

// The other screens' modules, which open from those screens.
const otherScreens = [screenModules.patientDetail, screenModules.register, screenModules.encounterSummary];

// One piece per idle period, so that a click meanwhile waits for one piece at most.
export async function warmUp(): Promise<void> {
  for (const draw of firstDrawings) {
    await whenIdle();
    await drawOffscreen(await draw());
  }
  for (const load of [...otherScreens, ...pdfPieces]) {
    await whenIdle();
    await load();
  }
}

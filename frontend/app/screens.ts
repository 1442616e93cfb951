import { loadableScreen } from './loadableScreen';

// The bar over every screen but Home, readied at idle before the screens.
export const topBar = loadableScreen(() => import('./TopBar').then((m) => m.TopBar));

// Shown over any screen once an update is offered, readied at idle after the screens.
export const updateDialog = loadableScreen(() => import('./UpdateDialog').then((m) => m.UpdateDialog));

// Every screen but Home, by its identifier, in the order they are readied at idle: Home's cards
// first, then the screens those open.
export const screens = {
  'new-visit': loadableScreen(() => import('../encounters/NewEncounterScreen').then((m) => m.NewEncounterScreen)),
  schedule: loadableScreen(() => import('../schedule/ScheduleScreen').then((m) => m.ScheduleScreen)),
  'past-visits': loadableScreen(() => import('../past-visits/PastVisitsScreen').then((m) => m.PastVisitsScreen)),
  patients: loadableScreen(() => import('../patients/PatientListScreen').then((m) => m.PatientListScreen)),
  settings: loadableScreen(() => import('../settings/SettingsScreen').then((m) => m.SettingsScreen)),
  about: loadableScreen(() => import('../settings/AboutScreen').then((m) => m.AboutScreen)),
  'patient-detail': loadableScreen(() => import('../patients/PatientDetailScreen').then((m) => m.PatientDetailScreen)),
  register: loadableScreen(() => import('../patients/RegisterPatientScreen').then((m) => m.RegisterPatientScreen)),
  'encounter-summary': loadableScreen(() =>
    import('../encounters/EncounterSummaryScreen').then((m) => m.EncounterSummaryScreen),
  ),
};

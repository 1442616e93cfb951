// Each screen's module: imported when the screen is first shown, or before that, at idle after
// Home has drawn. The page's module map imports each one once, whoever asks first.
export const screenModules = {
  newVisit: () => import('../encounters/NewEncounterScreen'),
  schedule: () => import('../schedule/ScheduleScreen'),
  pastVisits: () => import('../past-visits/PastVisitsScreen'),
  patients: () => import('../patients/PatientListScreen'),
  settings: () => import('../settings/SettingsScreen'),
  about: () => import('../settings/AboutScreen'),
  patientDetail: () => import('../patients/PatientDetailScreen'),
  register: () => import('../patients/RegisterPatientScreen'),
  encounterSummary: () => import('../encounters/EncounterSummaryScreen'),
};

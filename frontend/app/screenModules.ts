// Each screen's module, loaded when the screen is first shown.
export const screenModules = {
  patients: () => import('../patients/PatientListScreen'),
  patientDetail: () => import('../patients/PatientDetailScreen'),
  register: () => import('../patients/RegisterPatientScreen'),
  newVisit: () => import('../encounters/NewEncounterScreen'),
  encounterSummary: () => import('../encounters/EncounterSummaryScreen'),
  schedule: () => import('../schedule/ScheduleScreen'),
  pastVisits: () => import('../past-visits/PastVisitsScreen'),
  settings: () => import('../settings/SettingsScreen'),
  about: () => import('../settings/AboutScreen'),
};

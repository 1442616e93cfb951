// The front end's only way to storage: named asynchronous operations over
// patients.db, each opening the database first when it is not open yet.
export { initDatabase, onJournalChanged } from './database';
export { getSetting, setSetting, deleteSetting, getAllSettings, loadClinicProfile } from './settings';
export {
  addPatient,
  getPatientsCount,
  getPatientsPage,
  getPatientByPhone,
  searchPatients,
  updatePatient,
  getPatientById,
} from './patients';
export {
  scheduleVisit,
  getWeekVisits,
  getUpcomingVisits,
  getUpcomingVisitsCount,
  markVisitCompleted,
  cancelVisit,
  getPatientVisits,
} from './visits';
export { getPatientEncounters, saveEncounter, getEncountersCount, getEncountersPage } from './encounters';
export { getDrugs, recordDrugUsage, getServices, getUsers } from './catalog';
export { importAllData, clearAllData, BACKUP_APP_TAG, BACKUP_FORMAT_VERSION } from './backup';
export { exportAllData } from './backup-export';
export { exportBackupFile } from './backup-file';
export type * from './types';

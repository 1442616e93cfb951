// The saved encounter as the form hands it to the summary, through App; the form fills in its fields.
export interface EncounterSnapshot {
  patientName: string;
  phone: string;
  savedAt: Date;
}

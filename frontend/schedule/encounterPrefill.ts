// What the schedule hands to the encounter form, through App.
export interface EncounterPrefill {
  visitId: number;
  patientId?: number;
  patientName: string;
  phone: string;
}

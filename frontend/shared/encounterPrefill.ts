// What the schedule hands to the encounter form, through App.
export interface EncounterPrefill {
  visitId: number;
  patientId?: number;
  patientName: string;
  phone: string;
}

export function encounterPrefillOf(visit: {
  id: number;
  patientId: number | null;
  patientName: string | null;
  phone: string | null;
}): EncounterPrefill {
  return {
    visitId: visit.id,
    ...(visit.patientId !== null && visit.patientId !== undefined ? { patientId: visit.patientId } : {}),
    patientName: visit.patientName ?? '',
    phone: visit.phone ?? '',
  };
}

import type { EncounterPrefill } from './encounterPrefill';

export interface ScheduleScreenProps {
  onViewPatient: (patientId: number) => void;
  onNewEncounter: (prefill: EncounterPrefill) => void;
}

export function ScheduleScreen(_props: ScheduleScreenProps) {
  return <div />;
}

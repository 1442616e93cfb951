import type { EncounterPrefill } from '../schedule/encounterPrefill';
import type { EncounterSnapshot } from './encounterSnapshot';

export interface NewEncounterScreenProps {
  initialPatient: EncounterPrefill | null;
  onSaved: (snapshot: EncounterSnapshot) => void;
}

export function NewEncounterScreen(_props: NewEncounterScreenProps) {
  return <div />;
}

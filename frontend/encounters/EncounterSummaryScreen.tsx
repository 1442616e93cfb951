import type { EncounterSnapshot } from './encounterSnapshot';

export interface EncounterSummaryScreenProps {
  snapshot: EncounterSnapshot;
  onNewVisit: () => void;
}

export function EncounterSummaryScreen(_props: EncounterSummaryScreenProps) {
  return <div />;
}

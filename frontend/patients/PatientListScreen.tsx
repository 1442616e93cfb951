export interface PatientListScreenProps {
  onAddPatient: () => void;
  onViewPatient: (patientId: number) => void;
}

export function PatientListScreen(_props: PatientListScreenProps) {
  return <div />;
}

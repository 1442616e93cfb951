export interface PatientDetailScreenProps {
  patientId: number;
  onBack: () => void;
}

export function PatientDetailScreen(_props: PatientDetailScreenProps) {
  return <div />;
}

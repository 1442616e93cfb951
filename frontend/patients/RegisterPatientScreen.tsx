export interface RegisterPatientScreenProps {
  onSuccess: () => void;
}

export function RegisterPatientScreen(_props: RegisterPatientScreenProps) {
  return <div />;
}

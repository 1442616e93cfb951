import { Card, CardHeader, Text, makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '../shared/PageHeader';
import { trackEvent } from '../shared/trackEvent';
import { PatientForm } from './PatientForm';
import { showAlert } from '../shared/showAlert';

const useStyles = makeStyles({
  page: {
    boxSizing: 'border-box',
    width: '100%',
    minHeight: 'calc(100vh - 48px)',
    padding: `${tokens.spacingVerticalL} ${tokens.spacingHorizontalXL}`,
    display: 'flex',
    flexDirection: 'column',
    gap: tokens.spacingVerticalL,
  },
  card: { padding: tokens.spacingHorizontalL },
});

export interface RegisterPatientScreenProps {
  onSuccess: () => void;
}

export function RegisterPatientScreen({ onSuccess }: RegisterPatientScreenProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const registered = async () => {
    void trackEvent('patient_registered');
    await showAlert(t('patientRegistration.messages.success'));
    onSuccess();
  };
  return (
    <div className={styles.page}>
      <PageHeader title={t('patientRegistration.title')} subtitle={t('patientRegistration.subtitle')} />
      <Card className={styles.card}>
        <CardHeader
          header={
            <Text size={500} weight="semibold">
              {t('patientRegistration.personalInfo')}
            </Text>
          }
        />
        <PatientForm onSuccess={() => void registered()} />
      </Card>
    </div>
  );
}

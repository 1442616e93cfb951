import {
  Button,
  Dialog,
  DialogActions,
  DialogBody,
  DialogContent,
  DialogSurface,
  DialogTitle,
  Text,
  makeStyles,
  tokens,
} from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import type { Patient, PatientMatch } from '../data';
import { birthDateText, genderText } from './patientFacts';

const useStyles = makeStyles({
  surface: { maxWidth: '480px' },
  grid: { display: 'grid', gridTemplateColumns: '1fr 1fr', gap: tokens.spacingVerticalM },
  fact: { display: 'flex', flexDirection: 'column' },
  muted: { color: tokens.colorNeutralForeground3 },
  allergies: {
    marginTop: tokens.spacingVerticalM,
    padding: `${tokens.spacingVerticalS} ${tokens.spacingHorizontalM}`,
    borderRadius: tokens.borderRadiusMedium,
    backgroundColor: tokens.colorStatusDangerBackground1,
    color: tokens.colorStatusDangerForeground1,
  },
  history: { display: 'flex', flexDirection: 'column', marginTop: tokens.spacingVerticalM },
  keepBreaks: { whiteSpace: 'pre-wrap' },
});

export interface LinkedPatientDialogProps {
  open: boolean;
  patient: PatientMatch;
  record: Patient | null;
  onClose: () => void;
}

// Stays mounted while closed, so that the toolkit takes back the hiding of the page behind it.
export function LinkedPatientDialog({ open, patient, record, onClose }: LinkedPatientDialogProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const facts: [string, string][] = [
    ['patientRegistration.fields.personalNumber', patient.personalNumber],
    ['patientRegistration.fields.phone', patient.phone],
  ];
  if (record) {
    const optional: [string, string | null][] = [
      ['patientRegistration.fields.dateOfBirth', record.dateOfBirth ? birthDateText(record.dateOfBirth) : null],
      ['patientRegistration.fields.gender', record.gender ? genderText(record.gender, t) : null],
      ['patientRegistration.fields.bloodType', record.bloodType],
      ['patientRegistration.fields.city', record.city],
      ['patientRegistration.fields.email', record.email],
    ];
    for (const [key, value] of optional) if (value) facts.push([key, value]);
  }
  return (
    <Dialog open={open} modalType="modal" onOpenChange={(_, data) => !data.open && onClose()}>
      <DialogSurface className={styles.surface}>
        <DialogBody>
          <DialogTitle>{`${patient.firstName} ${patient.lastName}`}</DialogTitle>
          <DialogContent>
            <div className={styles.grid}>
              {facts.map(([key, value]) => (
                <div key={key} className={styles.fact}>
                  <Text size={200} className={styles.muted}>
                    {t(key)}
                  </Text>
                  <Text weight="semibold">{value}</Text>
                </div>
              ))}
            </div>
            {record?.allergies && (
              <div className={styles.allergies}>
                <Text weight="semibold">{`⚠ ${t('patientRegistration.fields.allergies')}: ${record.allergies}`}</Text>
              </div>
            )}
            {record?.medicalHistory && (
              <div className={styles.history}>
                <Text size={200} className={styles.muted}>
                  {t('patientRegistration.fields.medicalHistory')}
                </Text>
                <Text className={styles.keepBreaks}>{record.medicalHistory}</Text>
              </div>
            )}
          </DialogContent>
          <DialogActions>
            <Button appearance="primary" onClick={onClose}>
              {t('scheduleVisit.buttons.close')}
            </Button>
          </DialogActions>
        </DialogBody>
      </DialogSurface>
    </Dialog>
  );
}

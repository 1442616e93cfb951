import { Button, Text, makeStyles, tokens } from '@fluentui/react-components';
import { DismissRegular, LinkRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { Patient, PatientMatch } from '../data';
import { birthDateText, genderText } from './patientFacts';

const useStyles = makeStyles({
  card: {
    display: 'flex',
    flexDirection: 'column',
    gap: tokens.spacingVerticalXS,
    marginTop: tokens.spacingVerticalM,
    padding: `${tokens.spacingVerticalS} ${tokens.spacingHorizontalM}`,
    backgroundColor: tokens.colorBrandBackground2,
    border: `1px solid ${tokens.colorBrandStroke1}`,
    borderRadius: tokens.borderRadiusMedium,
  },
  first: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalS },
  icon: { color: tokens.colorBrandForeground1, flexShrink: 0 },
  name: { flexGrow: 1 },
  muted: { color: tokens.colorNeutralForeground3 },
  allergies: { color: tokens.colorStatusDangerForeground1, fontWeight: 600 },
});

export interface LinkedPatientCardProps {
  patient: PatientMatch;
  record: Patient | null;
  onUnlink: () => void;
}

export function LinkedPatientCard({ patient, record, onUnlink }: LinkedPatientCardProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const facts = [patient.personalNumber, patient.phone];
  if (record?.dateOfBirth) facts.push(birthDateText(record.dateOfBirth));
  if (record?.gender) facts.push(genderText(record.gender, t));
  if (record?.bloodType) facts.push(record.bloodType);
  const contact = [record?.city, record?.email].filter((part) => part).join('  ·  ');
  return (
    <div className={styles.card} data-testid="linked-patient">
      <div className={styles.first}>
        <LinkRegular className={styles.icon} />
        <Text weight="semibold" className={styles.name}>{`${patient.firstName} ${patient.lastName}`}</Text>
        <Button size="small" appearance="subtle" icon={<DismissRegular />} aria-label={t('encounter.unlinkPatient')} onClick={onUnlink} />
      </div>
      <Text size={200} className={styles.muted}>
        {facts.join(' · ')}
      </Text>
      {contact !== '' && (
        <Text size={200} className={styles.muted}>
          {contact}
        </Text>
      )}
      {record?.allergies && (
        <Text className={styles.allergies}>{`⚠ ${t('patientRegistration.fields.allergies')}: ${record.allergies}`}</Text>
      )}
      {record?.medicalHistory && <Text>{`${t('patientRegistration.fields.medicalHistory')}: ${record.medicalHistory}`}</Text>}
    </div>
  );
}

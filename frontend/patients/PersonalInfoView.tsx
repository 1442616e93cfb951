import { makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import type { Patient } from '../data';
import { valueText } from '../i18n/valueText';
import { DetailField } from './DetailField';
import { formatShortDate } from './detailFormats';
import { genderLabelKeys, patientFieldTexts, type PatientFormValues } from './patientFormValues';

const useStyles = makeStyles({
  grid: {
    display: 'grid',
    gridTemplateColumns: 'minmax(0, 1fr) minmax(0, 1fr)',
    rowGap: tokens.spacingVerticalM,
    columnGap: tokens.spacingHorizontalXXL,
  },
  wide: { gridColumn: '1 / -1' },
  divider: {
    gridColumn: '1 / -1',
    height: '1px',
    margin: `${tokens.spacingVerticalXS} 0`,
    backgroundColor: tokens.colorNeutralStroke2,
  },
});

export interface PersonalInfoViewProps {
  patient: Patient;
  // The assessment of the newest encounter.
  lastAssessment: string | null;
}

export function PersonalInfoView({ patient, lastAssessment }: PersonalInfoViewProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const label = (field: keyof PatientFormValues) => t(patientFieldTexts[field].labelKey);
  const wide = (text: string, value: string | null) =>
    value ? <DetailField className={styles.wide} label={text} value={value} /> : null;
  return (
    <div className={styles.grid}>
      <DetailField label={label('firstName')} value={patient.firstName} />
      <DetailField label={label('lastName')} value={patient.lastName} />
      <DetailField label={label('personalNumber')} value={patient.personalNumber} />
      <DetailField label={label('dateOfBirth')} value={patient.dateOfBirth ? formatShortDate(patient.dateOfBirth) : ''} />
      <DetailField label={label('gender')} value={patient.gender ? valueText(t, genderLabelKeys, patient.gender) : ''} />
      <DetailField label={label('phone')} value={patient.phone} />
      <DetailField label={label('email')} value={patient.email} />
      <DetailField label={label('city')} value={patient.city} />
      <DetailField label={label('bloodType')} value={patient.bloodType} />
      <div className={styles.divider} role="separator" />
      {wide(label('allergies'), patient.allergies)}
      {wide(label('medicalHistory'), patient.medicalHistory)}
      {wide(t('patientDetail.lastAssessment'), lastAssessment)}
    </div>
  );
}

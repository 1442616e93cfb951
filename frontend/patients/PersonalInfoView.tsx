import { makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import type { Patient } from '../data';
import { valueText } from '../i18n/valueText';
import { DetailField } from './DetailField';
import { formatShortDate } from './detailFormats';
import { genderLabelKeys, patientFieldOrder, patientFields, type PatientField } from './patientFormValues';

// The fields in this order; a line parts the notes from the fields above them.
const aboveTheLine = ['firstName', 'lastName', 'personalNumber', 'dateOfBirth', 'gender', 'phone', 'email', 'city', 'bloodType'] as const;
const belowTheLine = ['allergies', 'medicalHistory'] as const;
export const detailFields = patientFieldOrder([...aboveTheLine, ...belowTheLine]);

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
  const label = (field: PatientField) => t(patientFields[field].labelKey);
  const shown = (field: PatientField): string | null => {
    const value = patient[field];
    switch (patientFields[field].kind) {
      case 'date':
        return value ? formatShortDate(value) : '';
      case 'gender':
        return patient.gender ? valueText(t, genderLabelKeys, patient.gender) : '';
      default:
        return value;
    }
  };
  // A note shows only when it holds something, over the whole width.
  const wide = (text: string, value: string | null, key?: string) =>
    value ? <DetailField key={key} className={styles.wide} label={text} value={value} /> : null;
  const field = (name: PatientField) =>
    patientFields[name].kind === 'note' ? wide(label(name), shown(name), name) : <DetailField key={name} label={label(name)} value={shown(name)} />;
  return (
    <div className={styles.grid}>
      {aboveTheLine.map(field)}
      <div className={styles.divider} role="separator" />
      {belowTheLine.map(field)}
      {wide(t('patientDetail.lastAssessment'), lastAssessment)}
    </div>
  );
}

import { memo, type Ref } from 'react';
import {
  Button,
  Card,
  CardHeader,
  Divider,
  Field,
  Input,
  Text,
  makeStyles,
  tokens,
  useRestoreFocusTarget,
} from '@fluentui/react-components';
import { PersonAddRegular, PersonRegular, PhoneRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { Patient, PatientMatch } from '../data';
import { PatientLookupField } from '../schedule/PatientLookupField';
import { takeDecimalComma } from '../shared/decimalComma';
import type { EncounterFormState } from './encounterFromForm';
import { LinkedPatientCard } from './LinkedPatientCard';
import type { VitalKey } from './vitalSigns';

const narrow = '@media (max-width: 768px)';

const useStyles = makeStyles({
  pair: {
    display: 'grid',
    gridTemplateColumns: 'repeat(2, minmax(0, 1fr))',
    gap: tokens.spacingHorizontalM,
    marginTop: tokens.spacingVerticalM,
    [narrow]: { gridTemplateColumns: '1fr' },
  },
  vitals: {
    display: 'grid',
    gridTemplateColumns: 'repeat(5, minmax(0, 1fr))',
    gap: tokens.spacingHorizontalM,
    [narrow]: { gridTemplateColumns: 'repeat(2, minmax(0, 1fr))' },
  },
  // The fields shrink with their column instead of holding their own width.
  input: { minWidth: 0, width: '100%' },
  divider: { marginTop: tokens.spacingVerticalM },
});

const numberVitals: { key: Exclude<VitalKey, 'bp'>; unit: string; labelKey: string; placeholderKey: string }[] = [
  { key: 'heartRate', unit: 'bpm', labelKey: 'encounter.vitals.heartRate', placeholderKey: 'encounter.vitals.heartRatePlaceholder' },
  { key: 'temperature', unit: '°C', labelKey: 'encounter.vitals.temperature', placeholderKey: 'encounter.vitals.temperaturePlaceholder' },
  { key: 'spo2', unit: '%', labelKey: 'encounter.vitals.spo2', placeholderKey: 'encounter.vitals.spo2Placeholder' },
  { key: 'weight', unit: 'kg', labelKey: 'encounter.vitals.weight', placeholderKey: 'encounter.vitals.weightPlaceholder' },
];

export interface EncounterPatientCardProps {
  linked: PatientMatch | null;
  record: Patient | null;
  patientName: string;
  phone: string;
  vitals: EncounterFormState['vitals'];
  // A save was attempted: the required fields left empty say so.
  submitted: boolean;
  bloodPressure: Ref<HTMLInputElement>;
  onSelect: (match: PatientMatch) => void;
  onUnlink: () => void;
  onAdd: () => void;
  onNameChange: (text: string) => void;
  onPhoneChange: (text: string) => void;
  onVitalChange: (key: VitalKey, text: string) => void;
}

// Who the visit is for and the vital signs. Drawn again only when one of them changes, not on
// every key of the notes.
export const EncounterPatientCard = memo(function EncounterPatientCard(props: EncounterPatientCardProps) {
  const { linked, record, patientName, phone, vitals, submitted, bloodPressure } = props;
  const styles = useStyles();
  const { t } = useTranslation();
  // The add dialog hands the focus back to its button when it closes without a patient.
  const opensDialog = useRestoreFocusTarget();
  const required = (value: string) => (submitted && value === '' ? t('encounter.required') : undefined);
  return (
    <Card>
      <CardHeader header={<Text weight="semibold">{t('encounter.patientInfo')}</Text>} />
      {linked ? (
        <LinkedPatientCard patient={linked} record={record} onUnlink={props.onUnlink} />
      ) : (
        <PatientLookupField
          label={t('encounter.fields.linkPatient')}
          hint={t('encounter.fields.linkPatientHint')}
          placeholder={t('encounter.fields.linkPatientPlaceholder')}
          listMaxHeight={220}
          besideInput={
            <Button {...opensDialog} appearance="secondary" icon={<PersonAddRegular />} onClick={props.onAdd}>
              {t('encounter.addNewPatient')}
            </Button>
          }
          onSelect={props.onSelect}
        />
      )}
      <div className={styles.pair}>
        <Field label={t('encounter.fields.name')} required validationMessage={required(patientName)}>
          <Input
            className={styles.input}
            contentBefore={<PersonRegular />}
            placeholder={t('encounter.fields.namePlaceholder')}
            value={patientName}
            disabled={linked !== null}
            onChange={(_, data) => props.onNameChange(data.value)}
          />
        </Field>
        <Field label={t('encounter.fields.phone')} required validationMessage={required(phone)}>
          <Input
            className={styles.input}
            type="tel"
            contentBefore={<PhoneRegular />}
            placeholder={t('encounter.fields.phonePlaceholder')}
            value={phone}
            disabled={linked !== null}
            onChange={(_, data) => props.onPhoneChange(data.value)}
          />
        </Field>
      </div>
      <Divider className={styles.divider} />
      <Text weight="semibold">{t('encounter.vitals.title')}</Text>
      <div className={styles.vitals}>
        <Field label={t('encounter.vitals.bp')}>
          <Input
            ref={bloodPressure}
            className={styles.input}
            placeholder={t('encounter.vitals.bpPlaceholder')}
            value={vitals.bp}
            onChange={(_, data) => props.onVitalChange('bp', data.value)}
          />
        </Field>
        {numberVitals.map(({ key, unit, labelKey, placeholderKey }) => (
          <Field key={key} label={t(labelKey)}>
            <Input
              className={styles.input}
              type="number"
              step="any"
              input={{ ref: takeDecimalComma }}
              contentAfter={<Text size={200}>{unit}</Text>}
              placeholder={t(placeholderKey)}
              value={vitals[key]}
              onChange={(_, data) => props.onVitalChange(key, data.value)}
            />
          </Field>
        ))}
      </div>
    </Card>
  );
});

import {
  Button,
  Dropdown,
  Field,
  Input,
  Option,
  Radio,
  RadioGroup,
  Textarea,
  makeStyles,
  tokens,
} from '@fluentui/react-components';
import { DismissRegular, SaveRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { GENDERS } from '../data/tables';
import { DateInput } from '../shared/DateInput';
import { genderLabelKeys, patientFieldTexts, type PatientFormValues } from './patientFormValues';

export const detailBloodTypes = ['A+', 'A-', 'B+', 'B-', 'O+', 'O-', 'AB+', 'AB-'] as const;

const useStyles = makeStyles({
  grid: { display: 'grid', gridTemplateColumns: 'minmax(0, 1fr) minmax(0, 1fr)', gap: tokens.spacingHorizontalM },
  wide: { gridColumn: '1 / -1' },
  textarea: { '& textarea': { resize: 'vertical' } },
  footer: {
    marginTop: tokens.spacingVerticalL,
    paddingTop: tokens.spacingVerticalM,
    borderTop: `1px solid ${tokens.colorNeutralStroke2}`,
    display: 'flex',
    justifyContent: 'flex-end',
    gap: tokens.spacingHorizontalM,
  },
});

export interface PersonalInfoEditorProps {
  values: PatientFormValues;
  saving: boolean;
  onChange: (values: PatientFormValues) => void;
  onCancel: () => void;
  onSave: () => void;
}

// Nothing is required or checked here; the personal number cannot be changed.
export function PersonalInfoEditor({ values, saving, onChange, onCancel, onSave }: PersonalInfoEditorProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const label = (field: keyof PatientFormValues) => t(patientFieldTexts[field].labelKey);
  const set = (field: keyof PatientFormValues, value: string) => onChange({ ...values, [field]: value });
  const input = (field: keyof PatientFormValues, type: 'text' | 'date' | 'tel' | 'email' = 'text', disabled = false) => (
    <Field label={label(field)}>
      {type === 'date' ? (
        <DateInput value={values[field]} disabled={disabled} onChange={(_, data) => set(field, data.value)} />
      ) : (
        <Input
          type={type}
          value={values[field]}
          disabled={disabled}
          // The editor opens on its first field, in the place of the button that opened it.
          autoFocus={field === 'firstName'}
          onChange={(_, data) => set(field, data.value)}
        />
      )}
    </Field>
  );
  const textArea = (field: 'allergies' | 'medicalHistory') => (
    <Field label={label(field)} className={styles.wide}>
      <Textarea className={styles.textarea} value={values[field]} onChange={(_, data) => set(field, data.value)} />
    </Field>
  );
  return (
    <div>
      <div className={styles.grid}>
        {input('firstName')}
        {input('lastName')}
        {input('personalNumber', 'text', true)}
        {input('dateOfBirth', 'date')}
        {input('phone', 'tel')}
        {input('email', 'email')}
        {input('city')}
        <Field label={label('bloodType')}>
          <Dropdown
            placeholder={t('patientRegistration.fields.bloodTypePlaceholder')}
            value={values.bloodType}
            selectedOptions={values.bloodType ? [values.bloodType] : []}
            onOptionSelect={(_, data) => set('bloodType', data.optionValue ?? '')}
          >
            {detailBloodTypes.map((type) => (
              <Option key={type} value={type}>
                {type}
              </Option>
            ))}
          </Dropdown>
        </Field>
        <Field label={label('gender')} className={styles.wide}>
          <RadioGroup layout="horizontal" value={values.gender} onChange={(_, data) => set('gender', data.value)}>
            {GENDERS.map((gender) => (
              <Radio key={gender} value={gender} label={t(genderLabelKeys[gender])} />
            ))}
          </RadioGroup>
        </Field>
        {textArea('allergies')}
        {textArea('medicalHistory')}
      </div>
      <div className={styles.footer}>
        <Button appearance="secondary" icon={<DismissRegular />} onClick={onCancel}>
          {t('patientDetail.cancelEdit')}
        </Button>
        <Button appearance="primary" icon={<SaveRegular />} disabled={saving} onClick={onSave}>
          {t(saving ? 'patientDetail.saving' : 'patientDetail.save')}
        </Button>
      </div>
    </div>
  );
}

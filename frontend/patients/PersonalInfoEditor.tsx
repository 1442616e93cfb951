import {
  Button,
  Field,
  Input,
  Textarea,
  makeStyles,
  tokens,
} from '@fluentui/react-components';
import { DismissRegular, SaveRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { BloodTypeDropdown } from './BloodTypeDropdown';
import { GenderRadioGroup } from './GenderRadioGroup';
import type { BloodType } from '../data/tables';
import { DateInput } from '../shared/DateInput';
import { allOf } from './allOf';
import { patientFieldOrder, patientFields, type PatientField, type PatientFormValues } from './patientFormValues';

export const detailBloodTypes = allOf<BloodType>()(['A+', 'A-', 'B+', 'B-', 'O+', 'O-', 'AB+', 'AB-']);

export const editorFields = patientFieldOrder([
  'firstName',
  'lastName',
  'personalNumber',
  'dateOfBirth',
  'phone',
  'email',
  'city',
  'bloodType',
  'gender',
  'allergies',
  'medicalHistory',
]);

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
  const label = (field: PatientField) => t(patientFields[field].labelKey);
  const set = (field: PatientField, value: string) => onChange({ ...values, [field]: value });
  const input = (field: PatientField) => {
    const { kind } = patientFields[field];
    switch (kind) {
      case 'date':
        return (
          <Field key={field} label={label(field)}>
            <DateInput value={values[field]} onChange={(_, data) => set(field, data.value)} />
          </Field>
        );
      case 'gender':
        return (
          <Field key={field} label={label(field)} className={styles.wide}>
            <GenderRadioGroup value={values[field]} onChange={(value) => set(field, value)} />
          </Field>
        );
      case 'bloodType':
        return (
          <Field key={field} label={label(field)}>
            <BloodTypeDropdown
              options={detailBloodTypes}
              value={values[field]}
              placeholder={t('patientRegistration.fields.bloodTypePlaceholder')}
              onChange={(value) => set(field, value)}
            />
          </Field>
        );
      case 'note':
        return (
          <Field key={field} label={label(field)} className={styles.wide}>
            <Textarea className={styles.textarea} value={values[field]} onChange={(_, data) => set(field, data.value)} />
          </Field>
        );
      default:
        return (
          <Field key={field} label={label(field)}>
            <Input
              type={kind}
              value={values[field]}
              disabled={field === 'personalNumber'}
              // The editor opens on its first field, in the place of the button that opened it.
              autoFocus={field === editorFields[0]}
              onChange={(_, data) => set(field, data.value)}
            />
          </Field>
        );
    }
  };
  return (
    <div>
      <div className={styles.grid}>{editorFields.map(input)}</div>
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

import { useEffect, useState, type FormEvent, type ReactElement } from 'react';
import {
  Button,
  Field,
  Input,
  Text,
  Textarea,
  makeStyles,
  tokens,
} from '@fluentui/react-components';
import { CalendarRegular, MailRegular, PersonRegular, PhoneRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { BloodTypeDropdown } from './BloodTypeDropdown';
import { GenderRadioGroup } from './GenderRadioGroup';
import { addPatient, initDatabase, type Gender } from '../data';
import {
  emptyPatientForm,
  missingRequiredFields,
  patientFieldOrder,
  patientFields,
  registrationBloodTypes,
  requiredPatientFields,
  type PatientField,
  type PatientFormValues,
} from './patientFormValues';
import { registrationFailureKey } from './registrationFailure';
import { useAskBeforeLeaving } from '../shared/askBeforeLeaving';
import { DateInput } from '../shared/DateInput';
import { filterPhone } from '../shared/filterPhone';
import { sameFields } from '../shared/sameFields';
import { showAlert } from '../shared/showAlert';

const useStyles = makeStyles({
  sectionLabel: {
    display: 'block',
    marginTop: tokens.spacingVerticalL,
    paddingBottom: tokens.spacingVerticalXS,
    marginBottom: tokens.spacingVerticalXS,
    borderBottom: `1px solid ${tokens.colorNeutralStroke2}`,
  },
  grid: {
    display: 'grid',
    gridTemplateColumns: '1fr 1fr',
    // A message under one field must not stretch its neighbour's input.
    alignItems: 'start',
    gap: tokens.spacingHorizontalM,
    marginTop: tokens.spacingVerticalM,
    '@media (max-width: 640px)': { gridTemplateColumns: '1fr' },
  },
  wide: { gridColumn: '1 / -1' },
  textarea: { '& textarea': { resize: 'vertical' } },
  buttons: {
    display: 'flex',
    justifyContent: 'flex-end',
    gap: tokens.spacingHorizontalM,
    marginTop: tokens.spacingVerticalL,
  },
});

export interface PatientFormProps {
  onSuccess: (patientId: number, values: PatientFormValues) => void;
  onCancel?: () => void;
}

// The form's two sections, their fields in this order.
const personalFields = ['firstName', 'lastName', 'personalNumber', 'dateOfBirth', 'gender', 'phone', 'city', 'email'] as const;
const medicalFields = ['bloodType', 'allergies', 'medicalHistory'] as const;
export const registrationFields = patientFieldOrder([...personalFields, ...medicalFields]);

const icons: Partial<Record<PatientField, ReactElement>> = {
  firstName: <PersonRegular />,
  lastName: <PersonRegular />,
  dateOfBirth: <CalendarRegular />,
  phone: <PhoneRegular />,
  email: <MailRegular />,
};
const isRequired = (field: PatientField) => (requiredPatientFields as readonly PatientField[]).includes(field);

export function PatientForm({ onSuccess, onCancel }: PatientFormProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const [values, setValues] = useState<PatientFormValues>(emptyPatientForm);
  const [submitted, setSubmitted] = useState(false);
  const [registering, setRegistering] = useState(false);

  useEffect(() => {
    initDatabase().catch((failure: unknown) => console.error('Failed to open the database:', failure));
  }, []);

  useAskBeforeLeaving(sameFields(values, emptyPatientForm) ? null : 'closing.unsavedWork');

  const missing = submitted ? missingRequiredFields(values) : new Set<PatientField>();
  const set = (field: PatientField, value: string) => setValues((current) => ({ ...current, [field]: value }));
  const reset = () => {
    setSubmitted(false);
    setValues(emptyPatientForm);
  };

  // The page's own validation of required and e-mail inputs has run before this is called.
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setSubmitted(true);
    if (missingRequiredFields(values).size > 0) return;
    const submittedValues = values;
    setRegistering(true);
    try {
      const id = await addPatient({ ...submittedValues, gender: submittedValues.gender as Gender });
      reset();
      onSuccess(id, submittedValues);
    } catch (failure) {
      await showAlert(t(registrationFailureKey(failure)));
    } finally {
      setRegistering(false);
    }
  };

  const placeholder = (field: PatientField) => {
    const { placeholderKey } = patientFields[field];
    return placeholderKey && t(placeholderKey);
  };
  const fieldProps = (field: PatientField) => ({
    label: t(patientFields[field].labelKey),
    required: isRequired(field),
    validationState: missing.has(field) ? ('error' as const) : ('none' as const),
    validationMessage: missing.has(field) ? t('patientRegistration.required') : undefined,
  });
  const input = (field: PatientField) => {
    const { kind } = patientFields[field];
    switch (kind) {
      case 'date':
        return (
          <Field key={field} {...fieldProps(field)}>
            <DateInput name={field} value={values[field]} contentBefore={icons[field]} onChange={(_, data) => set(field, data.value)} />
          </Field>
        );
      case 'gender':
        return (
          <Field key={field} {...fieldProps(field)} className={styles.wide}>
            <GenderRadioGroup value={values[field]} onChange={(value) => set(field, value)} />
          </Field>
        );
      case 'bloodType':
        return (
          <Field key={field} {...fieldProps(field)}>
            <BloodTypeDropdown
              options={registrationBloodTypes}
              value={values[field]}
              placeholder={placeholder(field)}
              onChange={(value) => set(field, value)}
            />
          </Field>
        );
      case 'note':
        return (
          <Field key={field} {...fieldProps(field)} className={styles.wide}>
            <Textarea
              name={field}
              className={styles.textarea}
              value={values[field]}
              placeholder={placeholder(field)}
              onChange={(_, data) => set(field, data.value)}
            />
          </Field>
        );
      default:
        return (
          <Field key={field} {...fieldProps(field)}>
            <Input
              type={kind}
              name={field}
              value={values[field]}
              contentBefore={icons[field]}
              placeholder={placeholder(field)}
              onChange={(_, data) => set(field, field === 'phone' ? filterPhone(data.value) : data.value)}
            />
          </Field>
        );
    }
  };

  return (
    <form onSubmit={(event) => void submit(event)}>
      <Text weight="semibold" className={styles.sectionLabel}>
        {t('patientRegistration.personalInfo')}
      </Text>
      <div className={styles.grid}>{personalFields.map(input)}</div>
      <Text weight="semibold" className={styles.sectionLabel}>
        {t('patientRegistration.medicalInfo')}
      </Text>
      <div className={styles.grid}>{medicalFields.map(input)}</div>
      <div className={styles.buttons}>
        <Button type="button" appearance="secondary" disabled={registering} onClick={() => (onCancel ? onCancel() : reset())}>
          {t('patientRegistration.buttons.reset')}
        </Button>
        <Button type="submit" appearance="primary" disabled={registering}>
          {t(registering ? 'patientRegistration.buttons.registering' : 'patientRegistration.buttons.register')}
        </Button>
      </div>
    </form>
  );
}

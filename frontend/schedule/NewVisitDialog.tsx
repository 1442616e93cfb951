import { useEffect, useRef, useState, type FormEvent } from 'react';
import {
  Button,
  Dialog,
  DialogActions,
  DialogBody,
  DialogContent,
  DialogSurface,
  DialogTitle,
  Dropdown,
  Field,
  Input,
  Option,
  Text,
  makeStyles,
  tokens,
} from '@fluentui/react-components';
import { AddRegular, CallRegular, ClockRegular, PersonRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { PatientMatch, VisitInput } from '../data';
import { takeDecimalComma } from '../shared/decimalComma';
import { filterPhone } from '../shared/filterPhone';
import { useAskBeforeLeaving } from '../shared/askBeforeLeaving';
import { focusFell } from '../shared/focusFell';
import { sameFields } from '../shared/sameFields';
import { addMinutesToTime, DEFAULT_DURATION_MINUTES } from './calendarTime';
import { LinkedPatientBox } from './LinkedPatientBox';
import { PatientLookupField } from './PatientLookupField';

export const visitDurations = [15, 30, 45, 60, 90, 120] as const;

const useStyles = makeStyles({
  surface: { maxWidth: '480px' },
  content: { display: 'flex', flexDirection: 'column' },
  twoColumns: {
    display: 'grid',
    gridTemplateColumns: 'repeat(2, minmax(0, 1fr))',
    gap: tokens.spacingHorizontalM,
    marginTop: tokens.spacingVerticalM,
  },
  timeBox: {
    display: 'flex',
    alignItems: 'center',
    gap: tokens.spacingHorizontalS,
    marginTop: tokens.spacingVerticalM,
    padding: `${tokens.spacingVerticalS} ${tokens.spacingHorizontalM}`,
    backgroundColor: tokens.colorNeutralBackground2,
    border: `1px solid ${tokens.colorNeutralStroke2}`,
    borderRadius: tokens.borderRadiusMedium,
  },
  // The toolkit's inputs keep a minimum width that would overflow the columns.
  input: { minWidth: 0, width: '100%' },
  // A linked patient's long name, in the disabled field, ends in an ellipsis rather than cut off.
  ellipsis: { textOverflow: 'ellipsis' },
  clock: { fontSize: '16px', color: tokens.colorNeutralForeground3 },
  timeRange: { flexGrow: 1 },
  duration: { width: '110px', minWidth: '110px' },
  // Under the whole body, so that the buttons keep their one line.
  actions: { gridColumn: '1 / -1', justifySelf: 'end' },
  vitalsLabel: { marginTop: tokens.spacingVerticalM, color: tokens.colorNeutralForeground3 },
  vitals: {
    display: 'grid',
    gridTemplateColumns: 'repeat(3, minmax(0, 1fr))',
    gap: tokens.spacingHorizontalS,
    marginTop: tokens.spacingVerticalXS,
  },
});

type VitalField = 'bp' | 'heartRate' | 'temperature' | 'spo2' | 'weight';
const vitalFields: { field: VitalField; number: boolean; unit?: string; labelKey: string; placeholderKey: string }[] = [
  { field: 'bp', number: false, labelKey: 'scheduleVisit.fields.bp', placeholderKey: 'scheduleVisit.fields.bpPlaceholder' },
  { field: 'heartRate', number: true, unit: 'bpm', labelKey: 'scheduleVisit.fields.heartRate', placeholderKey: 'scheduleVisit.fields.heartRatePlaceholder' },
  { field: 'temperature', number: true, unit: '°C', labelKey: 'scheduleVisit.fields.temperature', placeholderKey: 'scheduleVisit.fields.temperaturePlaceholder' },
  { field: 'spo2', number: true, unit: '%', labelKey: 'scheduleVisit.fields.spo2', placeholderKey: 'scheduleVisit.fields.spo2Placeholder' },
  { field: 'weight', number: true, unit: 'kg', labelKey: 'scheduleVisit.fields.weight', placeholderKey: 'scheduleVisit.fields.weightPlaceholder' },
];
const emptyVitals: Record<VitalField, string> = { bp: '', heartRate: '', temperature: '', spo2: '', weight: '' };

export interface NewVisitDialogProps {
  open: boolean;
  day: string; // YYYY-MM-DD
  time: string; // HH:MM
  onClose: () => void;
  // Books the visit; the dialog stays until the screen closes it.
  onBook: (visit: VisitInput, linked: boolean) => Promise<void>;
}

// Each opening starts with an empty form: the dialog's content is made afresh when it opens.
export function NewVisitDialog({ open, day, time, onClose, onBook }: NewVisitDialogProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <Dialog open={open} onOpenChange={(_event, data) => !data.open && onClose()}>
      <DialogSurface className={styles.surface}>
        <NewVisitForm day={day} time={time} onClose={onClose} onBook={onBook} title={t('scheduleVisit.newVisitFor', { date: `${day} ${time}` })} />
      </DialogSurface>
    </Dialog>
  );
}

interface NewVisitFormProps extends Omit<NewVisitDialogProps, 'open'> {
  title: string;
}

const numberOrAbsent = (text: string) => (text === '' ? undefined : Number(text));

function NewVisitForm({ day, time, title, onClose, onBook }: NewVisitFormProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  const [linked, setLinked] = useState<PatientMatch | null>(null);
  const [name, setName] = useState('');
  const [phone, setPhone] = useState('');
  const [duration, setDuration] = useState<number>(DEFAULT_DURATION_MINUTES);
  const [vitals, setVitals] = useState(emptyVitals);
  const [submitted, setSubmitted] = useState(false);
  const [saving, setSaving] = useState(false);
  const durationField = useRef<HTMLButtonElement>(null);
  useAskBeforeLeaving(
    linked !== null || name !== '' || phone !== '' || duration !== DEFAULT_DURATION_MINUTES || !sameFields(vitals, emptyVitals)
      ? 'closing.unsavedWork'
      : null,
  );

  // The look-up gives its place to the linked patient; the focus goes on to the duration.
  useEffect(() => {
    if (linked && focusFell()) durationField.current?.focus();
  }, [linked]);

  const link = (match: PatientMatch) => {
    setLinked(match);
    setName(`${match.firstName} ${match.lastName}`);
    setPhone(match.phone);
  };
  const unlink = () => {
    setLinked(null);
    setName('');
    setPhone('');
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setSubmitted(true);
    // Nothing is trimmed: blanks count as filled.
    if (name === '' || phone === '') return;
    setSaving(true);
    try {
      await onBook(
        {
          patientName: name,
          phone,
          scheduledAt: `${day}T${time}`,
          patientId: linked?.id,
          durationMinutes: duration,
          bp: vitals.bp === '' ? undefined : vitals.bp,
          heartRate: numberOrAbsent(vitals.heartRate),
          temperature: numberOrAbsent(vitals.temperature),
          spo2: numberOrAbsent(vitals.spo2),
          weight: numberOrAbsent(vitals.weight),
        },
        linked !== null,
      );
    } finally {
      setSaving(false);
    }
  };

  const requiredMessage = (value: string) =>
    submitted && value === '' ? { validationState: 'error' as const, validationMessage: t('scheduleVisit.required') } : {};

  return (
    <form onSubmit={submit}>
      <DialogBody>
        <DialogTitle>{title}</DialogTitle>
        <DialogContent className={styles.content}>
          {linked ? (
            <LinkedPatientBox patient={linked} onUnlink={unlink} />
          ) : (
            <PatientLookupField
              label={t('scheduleVisit.fields.linkPatient')}
              hint={t('scheduleVisit.fields.linkPatientHint')}
              placeholder={t('scheduleVisit.fields.linkPatientPlaceholder')}
              listMaxHeight={200}
              onSelect={link}
            />
          )}
          <div className={styles.twoColumns}>
            {/* Marked required without the native attribute, so that the form's own message shows. */}
            <Field label={{ children: t('scheduleVisit.fields.name'), required: true }} {...requiredMessage(name)}>
              <Input
                className={styles.input}
                contentBefore={<PersonRegular />}
                input={{ className: styles.ellipsis }}
                placeholder={t('scheduleVisit.fields.namePlaceholder')}
                value={name}
                disabled={linked !== null}
                onChange={(_event, data) => setName(data.value)}
              />
            </Field>
            <Field label={{ children: t('scheduleVisit.fields.phone'), required: true }} {...requiredMessage(phone)}>
              <Input
                className={styles.input}
                type="tel"
                contentBefore={<CallRegular />}
                placeholder={t('scheduleVisit.fields.phonePlaceholder')}
                value={phone}
                disabled={linked !== null}
                onChange={(_event, data) => setPhone(filterPhone(data.value))}
              />
            </Field>
          </div>
          <div className={styles.timeBox}>
            <ClockRegular className={styles.clock} />
            <Text weight="semibold" className={styles.timeRange}>{`${time} – ${addMinutesToTime(time, duration)}`}</Text>
            <Dropdown
              ref={durationField}
              className={styles.duration}
              aria-label={t('scheduleVisit.fields.duration')}
              value={`${duration} min`}
              selectedOptions={[String(duration)]}
              onOptionSelect={(_event, data) => setDuration(Number(data.optionValue))}
            >
              {visitDurations.map((minutes) => (
                <Option key={minutes} value={String(minutes)}>{`${minutes} min`}</Option>
              ))}
            </Dropdown>
          </div>
          <Text size={200} weight="semibold" className={styles.vitalsLabel}>
            {t('scheduleVisit.fields.vitals')}
          </Text>
          <div className={styles.vitals}>
            {vitalFields.map(({ field, number, unit, labelKey, placeholderKey }) => (
              <Field key={field} label={t(labelKey)}>
                <Input
                  className={styles.input}
                  type={number ? 'number' : 'text'}
                  step={number ? 'any' : undefined}
                  input={number ? { ref: takeDecimalComma } : undefined}
                  placeholder={t(placeholderKey)}
                  contentAfter={unit}
                  value={vitals[field]}
                  onChange={(_event, data) => setVitals((held) => ({ ...held, [field]: data.value }))}
                />
              </Field>
            ))}
          </div>
        </DialogContent>
        <DialogActions className={styles.actions}>
          <Button type="button" appearance="secondary" onClick={onClose}>
            {t('scheduleVisit.buttons.cancel')}
          </Button>
          <Button type="submit" appearance="primary" icon={<AddRegular />} disabled={saving}>
            {saving ? t('scheduleVisit.buttons.scheduling') : t('scheduleVisit.buttons.schedule')}
          </Button>
        </DialogActions>
      </DialogBody>
    </form>
  );
}

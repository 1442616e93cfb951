import { useEffect, useRef, useState, type FormEvent } from 'react';
import {
  Button,
  Card,
  CardHeader,
  Divider,
  Field,
  Input,
  Text,
  Textarea,
  makeStyles,
  tokens,
  useRestoreFocusTarget,
} from '@fluentui/react-components';
import { PersonAddRegular, PersonRegular, PhoneRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { takeDecimalComma } from '../shared/decimalComma';
import { PageHeader } from '../shared/PageHeader';
import { initDatabase, recordDrugUsage, saveEncounter, type PrescriptionItem } from '../data';
import { useAskBeforeLeaving } from '../shared/askBeforeLeaving';
import type { EncounterPrefill } from '../shared/encounterPrefill';
import { focusFell } from '../shared/focusFell';
import { sameFields } from '../shared/sameFields';
import { PatientLookupField } from '../schedule/PatientLookupField';
import { AddPatientDialog } from './AddPatientDialog';
import {
  emptyVitals,
  encounterInput,
  encounterSnapshot,
  savedPrescriptions,
  type EncounterFormState,
} from './encounterFromForm';
import type { EncounterSnapshot } from './encounterSnapshot';
import { LinkedPatientCard } from './LinkedPatientCard';
import { PrescriptionEditor, type PrescriptionEditorHandle } from './PrescriptionEditor';
import { SoapSectionLabel } from './SoapSectionLabel';
import { emptySoapNotes, soapSections, type SoapKey, type SoapNotes } from './soapSections';
import { useLinkedPatient } from './useLinkedPatient';
import type { VitalKey } from './vitalSigns';
import { showAlert } from '../shared/showAlert';

const narrow = '@media (max-width: 768px)';

const useStyles = makeStyles({
  page: {
    height: 'calc(100vh - 48px)',
    overflowY: 'auto',
    boxSizing: 'border-box',
    padding: `${tokens.spacingVerticalL} ${tokens.spacingHorizontalXL}`,
  },
  form: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalL, marginTop: tokens.spacingVerticalL },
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
  section: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalXS },
  hint: { color: tokens.colorNeutralForeground3 },
  buttons: { display: 'flex', justifyContent: 'flex-end', gap: tokens.spacingHorizontalM },
});

export interface NewEncounterScreenProps {
  initialPatient: EncounterPrefill | null;
  onSaved: (snapshot: EncounterSnapshot) => void;
}

const numberVitals: { key: Exclude<VitalKey, 'bp'>; unit: string; labelKey: string; placeholderKey: string }[] = [
  { key: 'heartRate', unit: 'bpm', labelKey: 'encounter.vitals.heartRate', placeholderKey: 'encounter.vitals.heartRatePlaceholder' },
  { key: 'temperature', unit: '°C', labelKey: 'encounter.vitals.temperature', placeholderKey: 'encounter.vitals.temperaturePlaceholder' },
  { key: 'spo2', unit: '%', labelKey: 'encounter.vitals.spo2', placeholderKey: 'encounter.vitals.spo2Placeholder' },
  { key: 'weight', unit: 'kg', labelKey: 'encounter.vitals.weight', placeholderKey: 'encounter.vitals.weightPlaceholder' },
];

export function NewEncounterScreen({ initialPatient, onSaved }: NewEncounterScreenProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const [visitId, setVisitId] = useState<number | null>(initialPatient?.visitId ?? null);
  const [notes, setNotes] = useState<SoapNotes>(emptySoapNotes);
  const [prescriptions, setPrescriptions] = useState<PrescriptionItem[]>([]);
  const [recommendations, setRecommendations] = useState('');
  const [vitals, setVitals] = useState(emptyVitals);
  const [submitted, setSubmitted] = useState(false);
  const [saving, setSaving] = useState(false);
  const [adding, setAdding] = useState(false);
  const editor = useRef<PrescriptionEditorHandle>(null);

  useEffect(() => {
    initDatabase().catch((failure: unknown) => console.error('Failed to open the database:', failure));
  }, []);
  const { linked, record, patientName, setPatientName, phone, changePhone, linkAndLoad, linkById, unlink } =
    useLinkedPatient(initialPatient);
  const bloodPressure = useRef<HTMLInputElement>(null);
  // The add dialog hands the focus back to its button when it closes without a patient.
  const opensDialog = useRestoreFocusTarget();

  // A patient linked from the look-up, the phone or the add dialog takes the place of the control
  // the focus was in, or disables it; the focus goes on to the vital signs.
  useEffect(() => {
    if (linked && focusFell()) bloodPressure.current?.focus();
  }, [linked]);

  const added = (patientId: number) => {
    setAdding(false);
    linkById(patientId);
  };

  const reset = () => {
    setSubmitted(false);
    unlink();
    setNotes(emptySoapNotes);
    setPrescriptions([]);
    setRecommendations('');
    setVitals(emptyVitals);
    setVisitId(null);
  };

  // The page's own validation of the required and number inputs has run before this is called.
  const save = async (event: FormEvent) => {
    event.preventDefault();
    setSubmitted(true);
    if (patientName === '' || phone === '') return;
    setSaving(true);
    const form: EncounterFormState = {
      visitId,
      linkedPatient: linked,
      fullLinkedPatient: record,
      patientName,
      phone,
      notes,
      prescriptions,
      recommendations,
      vitals,
    };
    try {
      const pending = editor.current?.getPending() ?? null;
      const lines = savedPrescriptions(prescriptions, pending);
      if (pending !== null) await recordDrugUsage(pending.drug);
      await saveEncounter(encounterInput(form, lines));
      onSaved(encounterSnapshot(form, lines, new Date()));
    } catch (failure) {
      console.error('Failed to save encounter:', failure);
      await showAlert(t('encounter.messages.error'));
    } finally {
      setSaving(false);
    }
  };

  // Anything written beyond what the form opened with is lost if the window closes now.
  const unsaved =
    !sameFields(notes, emptySoapNotes) ||
    !sameFields(vitals, emptyVitals) ||
    prescriptions.length > 0 ||
    recommendations !== '' ||
    patientName !== (initialPatient?.patientName ?? '') ||
    phone !== (initialPatient?.phone ?? '');
  useAskBeforeLeaving(unsaved ? 'closing.unsavedWork' : null);

  const required = (value: string) => (submitted && value === '' ? t('encounter.required') : undefined);
  const setNote = (key: SoapKey, text: string) => setNotes((current) => ({ ...current, [key]: text }));
  const setVital = (key: VitalKey, text: string) => setVitals((current) => ({ ...current, [key]: text }));

  return (
    <div className={styles.page}>
      <PageHeader title={t('encounter.title')} subtitle={t('encounter.subtitle')} />
      <form className={styles.form} onSubmit={(event) => void save(event)}>
        <Card>
          <CardHeader header={<Text weight="semibold">{t('encounter.patientInfo')}</Text>} />
          {linked ? (
            <LinkedPatientCard patient={linked} record={record} onUnlink={unlink} />
          ) : (
            <PatientLookupField
              label={t('encounter.fields.linkPatient')}
              hint={t('encounter.fields.linkPatientHint')}
              placeholder={t('encounter.fields.linkPatientPlaceholder')}
              listMaxHeight={220}
              besideInput={
                <Button {...opensDialog} appearance="secondary" icon={<PersonAddRegular />} onClick={() => setAdding(true)}>
                  {t('encounter.addNewPatient')}
                </Button>
              }
              onSelect={linkAndLoad}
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
                onChange={(_, data) => setPatientName(data.value)}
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
                onChange={(_, data) => changePhone(data.value)}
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
                onChange={(_, data) => setVital('bp', data.value)}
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
                  onChange={(_, data) => setVital(key, data.value)}
                />
              </Field>
            ))}
          </div>
        </Card>
        <Card>
          <CardHeader header={<Text weight="semibold">{t('encounter.soapNotes')}</Text>} />
          {soapSections.map((section) => (
            <div key={section.key} className={styles.section}>
              <SoapSectionLabel section={section} />
              <Text size={200} className={styles.hint}>
                {t(section.hintKey)}
              </Text>
              <Textarea
                aria-label={t(section.labelKey)}
                rows={3}
                resize="vertical"
                placeholder={t(section.placeholderKey)}
                value={notes[section.key]}
                onChange={(_, data) => setNote(section.key, data.value)}
              />
              {section.key === 'plan' && (
                <PrescriptionEditor ref={editor} value={prescriptions} onChange={setPrescriptions} />
              )}
            </div>
          ))}
        </Card>
        <Card>
          <CardHeader header={<Text weight="semibold">{t('encounter.recommendations.title')}</Text>} />
          <Textarea
            aria-label={t('encounter.recommendations.title')}
            rows={4}
            resize="vertical"
            placeholder={t('encounter.recommendations.placeholder')}
            value={recommendations}
            onChange={(_, data) => setRecommendations(data.value)}
          />
        </Card>
        <Card>
          <div className={styles.buttons}>
            <Button appearance="secondary" type="button" disabled={saving} onClick={reset}>
              {t('encounter.buttons.reset')}
            </Button>
            <Button appearance="primary" type="submit" disabled={saving}>
              {saving ? t('encounter.buttons.saving') : t('encounter.buttons.save')}
            </Button>
          </div>
        </Card>
      </form>
      <AddPatientDialog open={adding} onAdded={added} onClose={() => setAdding(false)} />
    </div>
  );
}

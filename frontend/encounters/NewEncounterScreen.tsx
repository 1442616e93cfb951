import { useEffect, useRef, useState, type FormEvent } from 'react';
import { Button, Card, CardHeader, Divider, Field, Input, Text, Textarea, makeStyles, tokens } from '@fluentui/react-components';
import { PersonAddRegular, PersonRegular, PhoneRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '../shared/PageHeader';
import {
  getPatientById,
  getPatientByPhone,
  initDatabase,
  recordDrugUsage,
  saveEncounter,
  type Patient,
  type PatientMatch,
  type PrescriptionItem,
} from '../data';
import type { EncounterPrefill } from '../shared/encounterPrefill';
import { PatientLookupField } from '../schedule/PatientLookupField';
import { filterPhone } from '../shared/filterPhone';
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
import type { VitalKey } from './vitalSigns';

export const PHONE_MATCH_DELAY_MS = 400;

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

const numberVitals: { key: Exclude<VitalKey, 'bp'>; unit: string }[] = [
  { key: 'heartRate', unit: 'bpm' },
  { key: 'temperature', unit: '°C' },
  { key: 'spo2', unit: '%' },
  { key: 'weight', unit: 'kg' },
];

export function NewEncounterScreen({ initialPatient, onSaved }: NewEncounterScreenProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const [visitId, setVisitId] = useState<number | null>(initialPatient?.visitId ?? null);
  const [linked, setLinked] = useState<PatientMatch | null>(null);
  const [record, setRecord] = useState<Patient | null>(null);
  const [patientName, setPatientName] = useState(initialPatient?.patientName ?? '');
  const [phone, setPhone] = useState(initialPatient?.phone ?? '');
  const [notes, setNotes] = useState<SoapNotes>(emptySoapNotes);
  const [prescriptions, setPrescriptions] = useState<PrescriptionItem[]>([]);
  const [recommendations, setRecommendations] = useState('');
  const [vitals, setVitals] = useState(emptyVitals);
  const [submitted, setSubmitted] = useState(false);
  const [saving, setSaving] = useState(false);
  const [adding, setAdding] = useState(false);
  const editor = useRef<PrescriptionEditorHandle>(null);
  // Late answers check what the form holds now, not what it held when they were asked for.
  const linkedNow = useRef<PatientMatch | null>(null);
  const phoneNow = useRef(phone);
  const phoneMatch = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const link = (match: PatientMatch, full: Patient | null) => {
    linkedNow.current = match;
    setLinked(match);
    setRecord(full);
  };
  // Links a patient as a look-up choice does: name and phone from it, then its full record.
  const linkAndLoad = (match: PatientMatch) => {
    link(match, null);
    setPatientName(`${match.firstName} ${match.lastName}`);
    setPhone(match.phone);
    phoneNow.current = match.phone;
    getPatientById(match.id)
      .then((full) => {
        if (linkedNow.current?.id === match.id) setRecord(full);
      })
      .catch((failure: unknown) => console.error('Failed to load the patient:', failure));
  };

  useEffect(() => {
    initDatabase().catch((failure: unknown) => console.error('Failed to open the database:', failure));
    const patientId = initialPatient?.patientId;
    if (patientId !== undefined && patientId !== null) {
      getPatientById(patientId)
        .then((full) => {
          if (full && linkedNow.current === null) link(matchOf(full), full);
        })
        .catch((failure: unknown) => console.error('Failed to load the patient:', failure));
    }
    return () => clearTimeout(phoneMatch.current);
    // The prefill is read once, when the form opens.
  }, []);

  const changePhone = (typed: string) => {
    const text = filterPhone(typed);
    setPhone(text);
    phoneNow.current = text;
    clearTimeout(phoneMatch.current);
    if (text === '') return;
    phoneMatch.current = setTimeout(() => {
      getPatientByPhone(text)
        .then((match) => {
          if (match && phoneNow.current === text && linkedNow.current === null) linkAndLoad(match);
        })
        .catch((failure: unknown) => console.error('Failed to match the phone:', failure));
    }, PHONE_MATCH_DELAY_MS);
  };

  const unlink = () => {
    linkedNow.current = null;
    setLinked(null);
    setRecord(null);
    setPatientName('');
    setPhone('');
    phoneNow.current = '';
  };

  const added = (patientId: number) => {
    setAdding(false);
    getPatientById(patientId)
      .then((full) => {
        if (full) {
          link(matchOf(full), full);
          setPatientName(`${full.firstName} ${full.lastName}`);
          setPhone(full.phone);
          phoneNow.current = full.phone;
        }
      })
      .catch((failure: unknown) => console.error('Failed to load the patient:', failure));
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
      window.alert(t('encounter.messages.error'));
    } finally {
      setSaving(false);
    }
  };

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
                <Button appearance="secondary" icon={<PersonAddRegular />} onClick={() => setAdding(true)}>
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
                className={styles.input}
                placeholder={t('encounter.vitals.bpPlaceholder')}
                value={vitals.bp}
                onChange={(_, data) => setVital('bp', data.value)}
              />
            </Field>
            {numberVitals.map(({ key, unit }) => (
              <Field key={key} label={t(`encounter.vitals.${key}`)}>
                <Input
                  className={styles.input}
                  type="number"
                  step="any"
                  contentAfter={<Text size={200}>{unit}</Text>}
                  placeholder={t(`encounter.vitals.${key}Placeholder`)}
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

function matchOf(patient: Patient): PatientMatch {
  const { id, firstName, lastName, phone, personalNumber } = patient;
  return { id, firstName, lastName, phone, personalNumber };
}

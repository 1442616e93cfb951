import { useCallback, useEffect, useRef, useState, type FormEvent } from 'react';
import { Button, Card, makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '../shared/PageHeader';
import { initDatabase, recordDrugUsage, saveEncounter, type PrescriptionItem } from '../data';
import { useAskBeforeLeaving } from '../shared/askBeforeLeaving';
import type { EncounterPrefill } from '../shared/encounterPrefill';
import { focusFell } from '../shared/focusFell';
import { sameFields } from '../shared/sameFields';
import { AddPatientDialog } from './AddPatientDialog';
import {
  emptyVitals,
  encounterInput,
  encounterSnapshot,
  savedPrescriptions,
  type EncounterFormState,
} from './encounterFromForm';
import type { EncounterSnapshot } from './encounterSnapshot';
import { EncounterPatientCard } from './EncounterPatientCard';
import type { PrescriptionEditorHandle } from './PrescriptionEditor';
import { RecommendationsCard } from './RecommendationsCard';
import { SoapNotesCard } from './SoapNotesCard';
import { emptySoapNotes, type SoapKey, type SoapNotes } from './soapSections';
import { useLinkedPatient } from './useLinkedPatient';
import type { VitalKey } from './vitalSigns';
import { showAlert } from '../shared/showAlert';

const useStyles = makeStyles({
  page: {
    height: 'calc(100vh - 48px)',
    overflowY: 'auto',
    boxSizing: 'border-box',
    padding: `${tokens.spacingVerticalL} ${tokens.spacingHorizontalXL}`,
  },
  form: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalL, marginTop: tokens.spacingVerticalL },
  buttons: { display: 'flex', justifyContent: 'flex-end', gap: tokens.spacingHorizontalM },
});

export interface NewEncounterScreenProps {
  initialPatient: EncounterPrefill | null;
  onSaved: (snapshot: EncounterSnapshot) => void;
}

export function NewEncounterScreen({ initialPatient, onSaved }: NewEncounterScreenProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const [visitId, setVisitId] = useState<number | null>(initialPatient?.visitId ?? null);
  // The notes' texts live in their fields and here, so that a key draws nothing but its own field;
  // the form draws again only when they turn from empty to written or back, for the unsaved mark.
  const notes = useRef<SoapNotes>(emptySoapNotes);
  const [notesWritten, setNotesWritten] = useState(false);
  // Emptied notes are new fields.
  const [notesRound, setNotesRound] = useState(0);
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

  // A patient linked from the look-up, the phone or the add dialog takes the place of the control
  // the focus was in, or disables it; the focus goes on to the vital signs.
  useEffect(() => {
    if (linked && focusFell()) bloodPressure.current?.focus();
  }, [linked]);

  const added = useCallback(
    (patientId: number) => {
      setAdding(false);
      linkById(patientId);
    },
    [linkById],
  );
  const startAdding = useCallback(() => setAdding(true), []);
  const stopAdding = useCallback(() => setAdding(false), []);

  const reset = () => {
    setSubmitted(false);
    unlink();
    notes.current = emptySoapNotes;
    setNotesWritten(false);
    setNotesRound((round) => round + 1);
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
      notes: notes.current,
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
    notesWritten ||
    !sameFields(vitals, emptyVitals) ||
    prescriptions.length > 0 ||
    recommendations !== '' ||
    patientName !== (initialPatient?.patientName ?? '') ||
    phone !== (initialPatient?.phone ?? '');
  useAskBeforeLeaving(unsaved ? 'closing.unsavedWork' : null);

  // Stable, so that a key in one part of the form does not draw the others again.
  const setNote = useCallback((key: SoapKey, text: string) => {
    notes.current = { ...notes.current, [key]: text };
    setNotesWritten(!sameFields(notes.current, emptySoapNotes));
  }, []);
  const setVital = useCallback(
    (key: VitalKey, text: string) => setVitals((current) => ({ ...current, [key]: text })),
    [],
  );

  return (
    <div className={styles.page}>
      <PageHeader title={t('encounter.title')} subtitle={t('encounter.subtitle')} />
      <form className={styles.form} onSubmit={(event) => void save(event)}>
        <EncounterPatientCard
          linked={linked}
          record={record}
          patientName={patientName}
          phone={phone}
          vitals={vitals}
          submitted={submitted}
          bloodPressure={bloodPressure}
          onSelect={linkAndLoad}
          onUnlink={unlink}
          onAdd={startAdding}
          onNameChange={setPatientName}
          onPhoneChange={changePhone}
          onVitalChange={setVital}
        />
        <SoapNotesCard
          round={notesRound}
          prescriptions={prescriptions}
          editor={editor}
          onNoteChange={setNote}
          onPrescriptionsChange={setPrescriptions}
        />
        <RecommendationsCard value={recommendations} onChange={setRecommendations} />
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
      <AddPatientDialog open={adding} onAdded={added} onClose={stopAdding} />
    </div>
  );
}

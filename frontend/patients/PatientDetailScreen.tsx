import { useEffect, useState, type ReactNode } from 'react';
import { Badge, Button, Card, Spinner, Text, makeStyles, tokens } from '@fluentui/react-components';
import { ArrowLeftRegular, EditRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import {
  cancelVisit,
  getPatientById,
  getPatientEncounters,
  getPatientVisits,
  initDatabase,
  updatePatient,
  type Encounter,
  type Gender,
  type Patient,
  type Visit,
} from '../data';
import { useAskBeforeLeaving } from '../shared/askBeforeLeaving';
import { useLatestLoad } from '../shared/latestLoad';
import { prepareDocuments } from '../documents/documentPdf';
import { usePendingFocus } from '../shared/pendingFocus';
import { sameFields } from '../shared/sameFields';
import { useAtIdle } from '../shared/useAtIdle';
import { CancelVisitDialog } from './CancelVisitDialog';
import { formatShortDate, patientInitials, splitVisits } from './detailFormats';
import { EncounterItem } from './EncounterItem';
import { ExportHistoryButton } from './ExportHistoryButton';
import { formValuesOf, type PatientFormValues } from './patientFormValues';
import { PersonalInfoEditor } from './PersonalInfoEditor';
import { PersonalInfoView } from './PersonalInfoView';
import { VisitRow } from './VisitRow';
import { showAlert } from '../shared/showAlert';

const useStyles = makeStyles({
  loading: { display: 'flex', justifyContent: 'center', paddingTop: tokens.spacingVerticalXXL },
  page: {
    boxSizing: 'border-box',
    minHeight: 'calc(100vh - 48px)',
    padding: `${tokens.spacingVerticalL} ${tokens.spacingHorizontalXL}`,
    display: 'flex',
    flexDirection: 'column',
    gap: tokens.spacingVerticalL,
  },
  topRow: { display: 'flex', justifyContent: 'space-between', alignItems: 'center' },
  nameRow: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalM },
  avatar: {
    width: '48px',
    height: '48px',
    flexShrink: 0,
    borderRadius: '50%',
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    backgroundColor: tokens.colorBrandBackground,
    color: tokens.colorNeutralForegroundOnBrand,
    fontSize: '17px',
    fontWeight: tokens.fontWeightBold,
  },
  name: { display: 'block', fontSize: '32px', lineHeight: '40px', fontWeight: tokens.fontWeightBold },
  registered: { display: 'block', color: tokens.colorNeutralForeground3 },
  card: { padding: tokens.spacingHorizontalL },
  cardHeader: {
    display: 'flex',
    justifyContent: 'space-between',
    alignItems: 'center',
    marginBottom: tokens.spacingVerticalM,
  },
  list: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalXS },
  none: { textAlign: 'center', color: tokens.colorNeutralForeground3, padding: tokens.spacingHorizontalL },
});

type FocusTarget = 'edit' | 'upcoming' | `cancel-${number}`;

// After a cancellation: the row of the visit next to it, or the list it leaves when it was the last.
function focusAfterCancelling(upcoming: Visit[], cancelled: Visit): FocusTarget[] {
  const at = upcoming.findIndex((visit) => visit.id === cancelled.id);
  const neighbour = upcoming[at + 1] ?? upcoming[at - 1];
  return neighbour ? [`cancel-${neighbour.id}`, 'upcoming'] : ['upcoming'];
}

export interface PatientDetailScreenProps {
  patientId: number;
  onBack: () => void;
}

interface Loaded {
  patient: Patient | null;
  visits: Visit[];
  encounters: Encounter[];
}

export function PatientDetailScreen({ patientId, onBack }: PatientDetailScreenProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [loading, setLoading] = useState(true);
  useAtIdle(prepareDocuments);
  const [editorValues, setEditorValues] = useState<PatientFormValues | null>(null);
  const [saving, setSaving] = useState(false);
  const [expanded, setExpanded] = useState<ReadonlySet<number>>(new Set());
  // The visit asked about stays with the dialog while it closes; `confirming` says it is open.
  const [dialogVisit, setDialogVisit] = useState<Visit | null>(null);
  const [confirming, setConfirming] = useState(false);
  const [cancelling, setCancelling] = useState(false);
  const latestLoad = useLatestLoad();
  // A reload draws the spinner in the screen's place; the focus comes back to the control the user
  // goes on from: the edit button after editing, a visit's row after its question.
  const focus = usePendingFocus<FocusTarget>();
  const shownPatient = loaded?.patient ?? null;
  useAskBeforeLeaving(
    editorValues !== null && shownPatient !== null && !sameFields(editorValues, formValuesOf(shownPatient))
      ? 'closing.unsavedWork'
      : null,
  );

  // A failed load stays on the spinner; the top bar's Home button still leads away.
  const load = async (opening: boolean) => {
    const isLatest = latestLoad.begin();
    setLoading(true);
    try {
      if (opening) await initDatabase();
      const [patient, visits, encounters] = await Promise.all([
        getPatientById(patientId),
        getPatientVisits(patientId),
        getPatientEncounters(patientId),
      ]);
      if (!isLatest()) return;
      setLoaded({ patient, visits, encounters });
      setLoading(false);
    } catch (failure) {
      if (isLatest()) console.error('Failed to load the patient:', failure);
    }
  };

  useEffect(() => {
    // Loads again only when another patient is shown.
    void load(true);
  }, [patientId]);

  const confirmCancel = async () => {
    if (dialogVisit === null) return;
    setCancelling(true);
    try {
      await cancelVisit(dialogVisit.id);
    } catch (failure) {
      console.error('Failed to cancel the visit:', failure);
      await showAlert(t('scheduleVisit.messages.error'));
      return;
    } finally {
      setCancelling(false);
    }
    setConfirming(false);
    focus.focusOnceDrawn(...focusAfterCancelling(splitVisits(loaded?.visits ?? [], new Date()).upcoming, dialogVisit));
    await load(false);
  };

  // First in every branch, so that a reload's spinner does not remount it.
  const dialog = dialogVisit && (
    <CancelVisitDialog
      open={confirming}
      visit={dialogVisit}
      cancelling={cancelling}
      onKeep={() => {
        setConfirming(false);
        if (dialogVisit) focus.focusOnceDrawn(`cancel-${dialogVisit.id}`);
      }}
      onConfirm={() => void confirmCancel()}
    />
  );

  if (loading || loaded === null) {
    return (
      <>
        {dialog}
        <div className={styles.loading}>
          <Spinner size="large" />
        </div>
      </>
    );
  }
  const { patient, visits, encounters } = loaded;
  if (patient === null)
    return (
      <>
        {dialog}
        <Text>{t('patientDetail.notFound')}</Text>
      </>
    );

  // Only a failed write is the user's concern; a failed reload after it goes to the console.
  const save = async () => {
    if (editorValues === null) return;
    setSaving(true);
    try {
      await updatePatient(patient.id, { ...editorValues, gender: editorValues.gender as Gender });
    } catch (failure) {
      console.error('Failed to save the patient:', failure);
      await showAlert(t('patientDetail.messages.saveError'));
      return;
    } finally {
      setSaving(false);
    }
    setEditorValues(null);
    focus.focusOnceDrawn('edit');
    await load(false);
  };

  const toggle = (id: number) =>
    setExpanded((current) => {
      const next = new Set(current);
      if (!next.delete(id)) next.add(id);
      return next;
    });

  const { upcoming, past } = splitVisits(visits, new Date());
  const card = (title: string, aside: ReactNode, body: ReactNode, focusName?: FocusTarget) => (
    <Card
      className={styles.card}
      ref={focusName && focus.target(focusName)}
      tabIndex={focusName && -1}
      aria-label={focusName && title}
    >
      <div className={styles.cardHeader}>
        <Text size={500} weight="semibold">
          {title}
        </Text>
        {aside}
      </div>
      {body}
    </Card>
  );
  const count = (items: unknown[], appearance: 'filled' | 'tint') =>
    items.length > 0 && (
      <Badge appearance={appearance} color="brand">
        {items.length}
      </Badge>
    );
  const none = (key: string) => <Text className={styles.none}>{t(key)}</Text>;

  return (
    <>
      {dialog}
      <div className={styles.page}>
        <div className={styles.topRow}>
          <Button appearance="subtle" icon={<ArrowLeftRegular />} onClick={onBack}>
            {t('patientDetail.backToPatients')}
          </Button>
          <ExportHistoryButton patient={patient} encounters={encounters} />
        </div>
        <div className={styles.nameRow}>
          <div className={styles.avatar} aria-hidden>
            {patientInitials(patient.firstName, patient.lastName)}
          </div>
          <div>
            <Text className={styles.name}>{`${patient.firstName} ${patient.lastName}`}</Text>
            <Text size={200} className={styles.registered}>
              {t('patientDetail.registeredOn', { date: formatShortDate(patient.createdAt) })}
            </Text>
          </div>
        </div>
        {card(
          t('patientDetail.personalInfo'),
          editorValues === null && (
            <Button
              ref={focus.target('edit')}
              appearance="subtle"
              icon={<EditRegular />}
              onClick={() => setEditorValues(formValuesOf(patient))}
            >
              {t('patientDetail.edit')}
            </Button>
          ),
          editorValues === null ? (
            <PersonalInfoView patient={patient} lastAssessment={encounters[0]?.assessment ?? null} />
          ) : (
            <PersonalInfoEditor
              values={editorValues}
              saving={saving}
              onChange={setEditorValues}
              onCancel={() => {
                setEditorValues(null);
                focus.focusOnceDrawn('edit');
              }}
              onSave={() => void save()}
            />
          ),
        )}
        {card(
          t('patientDetail.upcoming'),
          count(upcoming, 'filled'),
          upcoming.length === 0 ? (
            none('patientDetail.noUpcoming')
          ) : (
            <div className={styles.list} role="list">
              {upcoming.map((visit) => (
                <VisitRow
                  key={visit.id}
                  visit={visit}
                  cancelRef={focus.target(`cancel-${visit.id}`)}
                  onCancel={() => {
                    setDialogVisit(visit);
                    setConfirming(true);
                  }}
                />
              ))}
            </div>
          ),
          'upcoming',
        )}
        {card(
          t('patientDetail.pastEncounters'),
          count(encounters, 'tint'),
          encounters.length === 0 ? (
            none('patientDetail.noEncounters')
          ) : (
            <div className={styles.list} role="list">
              {encounters.map((encounter) => (
                <EncounterItem
                  key={encounter.id}
                  encounter={encounter}
                  expanded={expanded.has(encounter.id)}
                  onToggle={() => toggle(encounter.id)}
                />
              ))}
            </div>
          ),
        )}
        {past.length > 0 &&
          card(
            t('patientDetail.pastVisits'),
            count(past, 'tint'),
            <div className={styles.list} role="list">
              {past.map((visit) => (
                <VisitRow key={visit.id} visit={visit} />
              ))}
            </div>,
          )}
      </div>
    </>
  );
}

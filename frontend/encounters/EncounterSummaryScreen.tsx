import { useEffect, useState } from 'react';
import {
  Button,
  Card,
  CardHeader,
  Link,
  Spinner,
  Text,
  makeStyles,
  mergeClasses,
  tokens,
  useRestoreFocusTarget,
} from '@fluentui/react-components';
import {
  AddRegular,
  ArrowDownloadRegular,
  LinkRegular,
  PersonRegular,
  PhoneRegular,
  PrintRegular,
} from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '../shared/PageHeader';
import { prepareDocuments } from '../documents/documentPdf';
import { useAtIdle } from '../shared/useAtIdle';
import { getPatientById, type Patient, type PrescriptionItem } from '../data';
import { downloadEncounterPdf } from './downloadEncounterPdf';
import type { EncounterSnapshot } from './encounterSnapshot';
import { LinkedPatientDialog } from './LinkedPatientDialog';
import { prescriptionNote } from './prescriptionNote';
import { printEncounterDocument } from './printEncounterDocument';
import { SoapSectionLabel } from './SoapSectionLabel';
import { soapSections } from './soapSections';
import { hasVitalValue, vitalSigns } from './vitalSigns';

const useStyles = makeStyles({
  page: {
    minHeight: 'calc(100vh - 48px)',
    boxSizing: 'border-box',
    display: 'flex',
    flexDirection: 'column',
    gap: tokens.spacingVerticalL,
    padding: `${tokens.spacingVerticalL} ${tokens.spacingHorizontalXL}`,
  },
  row: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalS },
  action: { whiteSpace: 'nowrap', flexShrink: 0 },
  link: { fontSize: tokens.fontSizeBase200, textDecorationLine: 'underline' },
  vitals: { display: 'flex', flexWrap: 'wrap', gap: tokens.spacingHorizontalL },
  vital: { minWidth: '80px', display: 'flex', flexDirection: 'column' },
  muted: { color: tokens.colorNeutralForeground3 },
  item: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalXS, padding: `${tokens.spacingVerticalS} 0` },
  separated: { borderBottom: `1px solid ${tokens.colorNeutralStroke2}` },
  indented: { marginLeft: '32px', whiteSpace: 'pre-wrap' },
  lines: { marginLeft: '32px', display: 'flex', flexDirection: 'column' },
  linesAfterText: { marginTop: tokens.spacingVerticalS },
  line: { display: 'flex', flexDirection: 'column', padding: `${tokens.spacingVerticalXS} 0` },
  keepBreaks: { whiteSpace: 'pre-wrap' },
});

export interface EncounterSummaryScreenProps {
  snapshot: EncounterSnapshot;
  onNewVisit: () => void;
}

export function EncounterSummaryScreen({ snapshot, onNewVisit }: EncounterSummaryScreenProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const record = useLinkedRecord(snapshot.linkedPatient?.id);
  const [dialogOpen, setDialogOpen] = useState(false);
  // The patient's dialog hands the focus back to the link when it closes.
  const opensDialog = useRestoreFocusTarget();
  useAtIdle(prepareDocuments);
  // The button pressed shows it is busy until its file is made: the first one loads the PDF toolkit.
  const [busy, setBusy] = useState<'pdf' | 'print' | null>(null);
  // The documents show the record read here, not the one the form held.
  const documentSnapshot: EncounterSnapshot = { ...snapshot, fullLinkedPatient: record };
  const { linkedPatient } = snapshot;
  const makeFile = async (which: 'pdf' | 'print', make: (snapshot: EncounterSnapshot) => Promise<unknown>) => {
    setBusy(which);
    try {
      await make(documentSnapshot);
    } catch (failure) {
      console.error('Failed to make the visit document:', failure);
    } finally {
      setBusy(null);
    }
  };

  return (
    <div className={styles.page}>
      <PageHeader
        title={t('encounter.summary.title')}
        subtitle={`${snapshot.patientName}  ·  ${snapshot.savedAt.toLocaleDateString()}`}
        actions={
          <>
            <Button
              className={styles.action}
              appearance="outline"
              icon={busy === 'pdf' ? <Spinner size="tiny" /> : <ArrowDownloadRegular />}
              disabled={busy === 'pdf'}
              onClick={() => void makeFile('pdf', downloadEncounterPdf)}
            >
              {t('encounter.summary.downloadPdf')}
            </Button>
            <Button
              className={styles.action}
              appearance="secondary"
              icon={busy === 'print' ? <Spinner size="tiny" /> : <PrintRegular />}
              disabled={busy === 'print'}
              onClick={() => void makeFile('print', printEncounterDocument)}
            >
              {t('encounter.summary.print')}
            </Button>
            <Button className={styles.action} appearance="primary" icon={<AddRegular />} onClick={() => onNewVisit()}>
              {t('encounter.buttons.newEncounter')}
            </Button>
          </>
        }
      />
      <Card>
        <CardHeader header={<Text weight="semibold">{t('encounter.patientInfo')}</Text>} />
        <div className={styles.row}>
          <PersonRegular />
          <Text weight="semibold">{snapshot.patientName}</Text>
        </div>
        <div className={styles.row}>
          <PhoneRegular />
          <Text>{snapshot.phone}</Text>
        </div>
        {linkedPatient && (
          <Link {...opensDialog} className={styles.link} onClick={() => setDialogOpen(true)}>
            <span className={styles.row}>
              <LinkRegular />
              {`${linkedPatient.firstName} ${linkedPatient.lastName} · ${linkedPatient.personalNumber}`}
            </span>
          </Link>
        )}
      </Card>
      <VitalsCard snapshot={snapshot} />
      <SoapCard snapshot={snapshot} />
      {snapshot.recommendations && (
        <Card>
          <CardHeader header={<Text weight="semibold">{t('encounter.recommendations.title')}</Text>} />
          <Text className={styles.keepBreaks}>{snapshot.recommendations}</Text>
        </Card>
      )}
      {linkedPatient && (
        <LinkedPatientDialog
          open={dialogOpen}
          patient={linkedPatient}
          record={record}
          onClose={() => setDialogOpen(false)}
        />
      )}
    </div>
  );
}

// The linked patient's full record as this screen reads it; none while the read runs or after it failed.
function useLinkedRecord(patientId: number | undefined): Patient | null {
  const [record, setRecord] = useState<Patient | null>(null);
  useEffect(() => {
    setRecord(null);
    if (patientId === undefined) return;
    let current = true;
    getPatientById(patientId)
      .then((found) => current && setRecord(found))
      .catch((failure: unknown) => console.error('Failed to load the linked patient:', failure));
    return () => {
      current = false;
    };
  }, [patientId]);
  return record;
}

function VitalsCard({ snapshot }: { snapshot: EncounterSnapshot }) {
  const styles = useStyles();
  const { t } = useTranslation();
  const shown = vitalSigns.filter(({ key }) => hasVitalValue(snapshot, key));
  if (shown.length === 0) return null;
  return (
    <Card>
      <CardHeader header={<Text weight="semibold">{t('encounter.vitals.title')}</Text>} />
      <div className={styles.vitals}>
        {shown.map(({ key, labelKey, unit }) => (
          <div key={key} className={styles.vital}>
            <Text size={200} className={styles.muted}>
              {t(labelKey)}
            </Text>
            <Text weight="semibold">{`${snapshot[key]} ${unit}`}</Text>
          </div>
        ))}
      </div>
    </Card>
  );
}

function SoapCard({ snapshot }: { snapshot: EncounterSnapshot }) {
  const styles = useStyles();
  const { t } = useTranslation();
  const { prescriptions } = snapshot;
  const items = soapSections.filter(({ key }) => !!snapshot[key] || (key === 'plan' && prescriptions.length > 0));
  if (items.length === 0) return null;
  return (
    <Card>
      <CardHeader header={<Text weight="semibold">{t('encounter.soapNotes')}</Text>} />
      {items.map((section, index) => {
        const text = snapshot[section.key];
        return (
          <div key={section.key} className={mergeClasses(styles.item, index < items.length - 1 && styles.separated)}>
            <SoapSectionLabel section={section} />
            {!!text && <Text className={styles.indented}>{text}</Text>}
            {section.key === 'plan' && prescriptions.length > 0 && (
              <div className={mergeClasses(styles.lines, !!text && styles.linesAfterText)}>
                {prescriptions.map((item, line) => (
                  <PrescriptionLine key={line} item={item} separated={line < prescriptions.length - 1} />
                ))}
              </div>
            )}
          </div>
        );
      })}
    </Card>
  );
}

function PrescriptionLine({ item, separated }: { item: PrescriptionItem; separated: boolean }) {
  const styles = useStyles();
  const note = prescriptionNote(item);
  return (
    <div className={mergeClasses(styles.line, separated && styles.separated)}>
      <Text weight="semibold">{item.drug}</Text>
      {item.dose && (
        <Text size={200} className={styles.muted}>
          {item.dose}
        </Text>
      )}
      {note !== '' && (
        <Text size={200} italic>
          {note}
        </Text>
      )}
    </div>
  );
}

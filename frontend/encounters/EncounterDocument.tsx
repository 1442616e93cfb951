import { Document, Image, Page, StyleSheet, Text, View } from '@react-pdf/renderer';
import type { ClinicProfile, Patient, PrescriptionItem } from '../data';
import { i18n } from '../i18n/setup';
import { documentType } from '../shared/documentFonts';
import { FRAME_FOOT, KEEP_WITH_NEXT, RuleBelow, Section, SectionStack, Stack } from '../shared/DocumentFrame';
import { localDateOf, readStoredDate } from '../shared/storedDate';
import { TextLines } from '../shared/TextLines';
import type { EncounterSnapshot } from './encounterSnapshot';
import { prescriptionNote } from './prescriptionNote';
import { soapSections } from './soapSections';
import { hasVitalValue, vitalSigns, type VitalSign } from './vitalSigns';

export const documentColors = {
  text: '#1a1a1a',
  muted: '#6b7280',
  border: '#c0c0c0',
  divider: '#e5e5e5',
  danger: '#c50f1f',
};

const { bold, italic } = documentType;

const MARGIN = 48;
const CONTENT_WIDTH = 595.28 - 2 * MARGIN;
// The title's own box at the middle of the header; on its line, the name and the right part keep to
// either side of it, each in a column of its own.
const TITLE_WIDTH = 150;
const SIDE_WIDTH = (CONTENT_WIDTH - TITLE_WIDTH) / 2;
// A patient cell's label, beside the start of its value.
const CELL_LABEL_WIDTH = 90;
// Between two notes: 8 pt under the first, the divider, 8 pt above the next.
const NOTE_SPACE = 8;

const styles = StyleSheet.create({
  page: { ...documentType.text, padding: MARGIN, fontSize: 10, color: documentColors.text },
  header: {
    flexDirection: 'row',
    alignItems: 'flex-start',
    columnGap: 12,
    paddingBottom: 10,
    borderBottomWidth: 1,
    borderBottomColor: documentColors.border,
    marginBottom: 18,
  },
  headerLeft: { flexGrow: 1, flexShrink: 1, flexBasis: 0 },
  clinicName: { ...bold, fontSize: 14, marginBottom: 2, maxWidth: SIDE_WIDTH },
  heading: { ...bold, fontSize: 14, maxWidth: SIDE_WIDTH },
  clinicDetails: { fontSize: 8, color: documentColors.muted, lineHeight: 1.5 },
  headerPatient: { fontSize: 11, marginTop: 4 },
  reportTitle: {
    ...bold,
    position: 'absolute',
    top: 0,
    left: SIDE_WIDTH,
    width: TITLE_WIDTH,
    textAlign: 'center',
    fontSize: 12,
    letterSpacing: 0.4,
  },
  headerRight: { flexShrink: 0, maxWidth: SIDE_WIDTH, alignItems: 'flex-end', rowGap: 4 },
  image: { width: 56, height: 56, objectFit: 'contain' },
  savedAt: { fontSize: 8, color: documentColors.muted, textAlign: 'right' },
  // A value wraps inside its cell, and the row grows to the taller of its two. A row split across
  // pages goes on with only the parts still to draw, laid out again: nothing is stretched to the
  // row's height, which would keep a label from letting the row split, and each part keeps its place
  // by itself, the right cell pushed to the right and the value clear of its label.
  gridRow: { flexDirection: 'row', alignItems: 'flex-start' },
  cell: { width: '50%' },
  leftCell: { marginRight: 'auto' },
  rightCell: { marginLeft: 'auto' },
  cellLabel: { ...bold, position: 'absolute', top: 0, left: 0, width: CELL_LABEL_WIDTH, fontSize: 9, color: documentColors.muted },
  cellValue: { marginLeft: CELL_LABEL_WIDTH, paddingRight: 4 },
  allergies: { ...bold, color: documentColors.danger },
  vitals: { flexDirection: 'row', flexWrap: 'wrap', columnGap: 8, rowGap: 8 },
  vitalLabel: {
    ...bold,
    fontSize: 8,
    color: documentColors.muted,
    textTransform: 'uppercase',
    letterSpacing: 0.4,
    marginBottom: 3,
  },
  noteLabel: { flexDirection: 'row', alignItems: 'center', marginBottom: 2 },
  letterBox: {
    width: 14,
    height: 14,
    borderWidth: 1,
    borderColor: documentColors.border,
    marginRight: 5,
    alignItems: 'center',
    justifyContent: 'center',
  },
  letter: { ...bold, fontSize: 8, textAlign: 'center' },
  noteTitle: { ...bold, fontSize: 10 },
  // A unitless line height counts from the element's own size, so the size is given here too.
  indentedText: { marginLeft: 19, fontSize: 10, lineHeight: 1.5 },
  prescriptions: { marginLeft: 19 },
  prescriptionsAfterText: { marginTop: 6 },
  prescription: { paddingVertical: 4 },
  drug: { ...bold, fontSize: 10 },
  dose: { fontSize: 9, color: documentColors.muted, marginTop: 1 },
  prescriptionNote: { ...italic, fontSize: 9, color: documentColors.muted, marginTop: 1 },
  // 28 pt under the last section's bottom line, which hangs below its content.
  signature: {
    flexDirection: 'row',
    justifyContent: 'space-between',
    alignItems: 'flex-end',
    marginTop: 28 + FRAME_FOOT,
    paddingTop: 8,
    borderTopWidth: 1,
    borderTopColor: documentColors.border,
  },
  doctorTitle: { fontSize: 8, color: documentColors.muted, marginBottom: 2 },
  doctorName: { ...bold, fontSize: 10 },
});

export interface EncounterDocumentProps {
  snapshot: EncounterSnapshot;
  clinic?: ClinicProfile;
}

const noClinic: ClinicProfile = { logo: null, signature: null };

// The labels are looked up when the document is drawn, in the language the screens show then.
const label = (key: string) => i18n.t(key);

export function formatDocumentDateTime(moment: Date): string {
  return moment.toLocaleString('en-GB', {
    day: '2-digit',
    month: 'long',
    year: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
    hourCycle: 'h23',
  });
}

export function EncounterDocument({ snapshot, clinic = noClinic }: EncounterDocumentProps) {
  return (
    <Document>
      {/* The toolkit's newer pagination keeps a heading with the lines under it, as the history does. */}
      <Page size="A4" style={styles.page} experimentalPagination>
        <Header snapshot={snapshot} clinic={clinic} />
        <SectionStack gap={14}>
          <PatientSection snapshot={snapshot} />
          <VitalsSection snapshot={snapshot} />
          <ClinicalNotesSection snapshot={snapshot} />
          {!!snapshot.recommendations && (
            <Section title={label('encounter.pdf.recommendations')} borderColor={documentColors.border}>
              <TextLines text={snapshot.recommendations} style={styles.indentedText} />
            </Section>
          )}
        </SectionStack>
        <SignatureBlock clinic={clinic} />
      </Page>
    </Document>
  );
}

function Header({ snapshot, clinic }: { snapshot: EncounterSnapshot; clinic: ClinicProfile }) {
  const details = [clinic.address, clinic.city, clinic.phone, clinic.email].filter((part) => part).join('  ·  ');
  return (
    <View style={styles.header} wrap={false}>
      <Text style={styles.reportTitle}>{label('encounter.pdf.reportTitle')}</Text>
      <View style={styles.headerLeft}>
        {clinic.clinicName ? (
          <Text style={styles.clinicName}>{clinic.clinicName}</Text>
        ) : (
          <Text style={styles.heading}>{label('encounter.pdf.visitSummary')}</Text>
        )}
        {details !== '' && <Text style={styles.clinicDetails}>{details}</Text>}
        <Text style={styles.headerPatient}>{snapshot.patientName}</Text>
      </View>
      <View style={styles.headerRight}>
        {!!clinic.logo && <Image style={styles.image} src={clinic.logo} />}
        <Text style={styles.savedAt}>{formatDocumentDateTime(snapshot.savedAt)}</Text>
      </View>
    </View>
  );
}

interface CellProps {
  labelKey: string;
  value: string;
  danger?: boolean;
  // The row's second cell.
  right?: boolean;
}

function Cell({ labelKey, value, danger = false, right = false }: CellProps) {
  return (
    <View style={[styles.cell, right ? styles.rightCell : styles.leftCell]}>
      <Text style={styles.cellLabel}>{label(labelKey)}</Text>
      <Text style={danger ? [styles.cellValue, styles.allergies] : styles.cellValue}>{value}</Text>
    </View>
  );
}

const orDash = (value: string | null | undefined) => value || '-';

function genderText(gender: string | null | undefined): string {
  if (gender === 'male') return label('encounter.pdf.male');
  if (gender === 'female') return label('encounter.pdf.female');
  return orDash(gender);
}

function birthDateText(dateOfBirth: string | null | undefined): string {
  const date = readStoredDate(dateOfBirth);
  return date ? new Intl.DateTimeFormat('sq-AL').format(localDateOf(date)) : orDash(dateOfBirth);
}

function PatientSection({ snapshot }: { snapshot: EncounterSnapshot }) {
  const patient: Patient | null = snapshot.fullLinkedPatient;
  return (
    <Section title={label('encounter.pdf.patient')} borderColor={documentColors.border}>
      <Stack gap={3}>
        <View style={styles.gridRow}>
          <Cell labelKey="encounter.pdf.name" value={snapshot.patientName} />
          <Cell labelKey="encounter.pdf.phone" value={snapshot.phone} right />
        </View>
        {patient && (
          <>
            <View style={styles.gridRow}>
              <Cell labelKey="encounter.pdf.personalNumber" value={orDash(patient.personalNumber)} />
              <Cell labelKey="encounter.pdf.gender" value={genderText(patient.gender)} right />
            </View>
            <View style={styles.gridRow}>
              <Cell labelKey="encounter.pdf.dateOfBirth" value={birthDateText(patient.dateOfBirth)} />
              <Cell labelKey="encounter.pdf.city" value={orDash(patient.city)} right />
            </View>
            <View style={styles.gridRow}>
              <Cell labelKey="encounter.pdf.bloodType" value={orDash(patient.bloodType)} />
              <Cell labelKey="encounter.pdf.email" value={orDash(patient.email)} right />
            </View>
            <View style={styles.gridRow}>
              <Cell labelKey="encounter.pdf.allergies" value={orDash(patient.allergies)} danger={!!patient.allergies} />
              <Cell labelKey="encounter.pdf.medicalHistory" value={orDash(patient.medicalHistory)} right />
            </View>
          </>
        )}
      </Stack>
    </Section>
  );
}

// The document leaves a zero out, unlike the summary screen.
function shownInDocument(snapshot: EncounterSnapshot, { key }: VitalSign): boolean {
  return hasVitalValue(snapshot, key) && snapshot[key] !== 0;
}

function vitalText(snapshot: EncounterSnapshot, { key, unit }: VitalSign): string {
  return `${snapshot[key]}${key === 'spo2' ? unit : ` ${unit}`}`;
}

function VitalsSection({ snapshot }: { snapshot: EncounterSnapshot }) {
  const shown = vitalSigns.filter((sign) => shownInDocument(snapshot, sign));
  if (shown.length === 0) return null;
  return (
    <Section title={label('encounter.vitals.title')} borderColor={documentColors.border} whole>
      <View style={styles.vitals}>
        {shown.map((sign) => (
          <View key={sign.key}>
            <Text style={styles.vitalLabel}>{label(sign.labelKey)}</Text>
            <Text>{vitalText(snapshot, sign)}</Text>
          </View>
        ))}
      </View>
    </Section>
  );
}

function ClinicalNotesSection({ snapshot }: { snapshot: EncounterSnapshot }) {
  const { prescriptions } = snapshot;
  const items = soapSections.filter(
    ({ key }) => !!snapshot[key] || (key === 'plan' && prescriptions.length > 0),
  );
  if (items.length === 0) return null;
  return (
    <Section title={label('encounter.pdf.clinicalNotes')} borderColor={documentColors.border}>
      <Stack gap={2 * NOTE_SPACE + 1}>
        {items.map((section, index) => {
          const text = snapshot[section.key];
          const last = index === items.length - 1;
          return (
            <View key={section.key}>
              <View style={styles.noteLabel} wrap={false} minPresenceAhead={KEEP_WITH_NEXT}>
                <View style={styles.letterBox}>
                  <Text style={styles.letter}>{section.letter}</Text>
                </View>
                <Text style={styles.noteTitle}>{section.pdfLabel}</Text>
              </View>
              {!!text && <TextLines text={text} style={styles.indentedText} />}
              {section.key === 'plan' && prescriptions.length > 0 && (
                <View style={text ? [styles.prescriptions, styles.prescriptionsAfterText] : styles.prescriptions}>
                  {prescriptions.map((item, line) => (
                    <PrescriptionLine key={line} item={item} />
                  ))}
                </View>
              )}
              {!last && <RuleBelow space={NOTE_SPACE} color={documentColors.divider} />}
            </View>
          );
        })}
      </Stack>
    </Section>
  );
}

function PrescriptionLine({ item }: { item: PrescriptionItem }) {
  const note = prescriptionNote(item);
  return (
    <View style={styles.prescription} wrap={false}>
      <Text style={styles.drug}>{item.drug}</Text>
      {!!item.dose && <Text style={styles.dose}>{item.dose}</Text>}
      {note !== '' && <Text style={styles.prescriptionNote}>{note}</Text>}
    </View>
  );
}

function SignatureBlock({ clinic }: { clinic: ClinicProfile }) {
  if (!clinic.doctorName && !clinic.doctorTitle && !clinic.signature) return null;
  return (
    <View style={styles.signature} wrap={false}>
      <View>
        {!!clinic.doctorTitle && <Text style={styles.doctorTitle}>{clinic.doctorTitle}</Text>}
        {!!clinic.doctorName && <Text style={styles.doctorName}>{clinic.doctorName}</Text>}
      </View>
      {!!clinic.signature && <Image style={styles.image} src={clinic.signature} />}
    </View>
  );
}

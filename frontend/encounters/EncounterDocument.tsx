import { Document, Image, Page, StyleSheet, Text, View } from '@react-pdf/renderer';
import type { ReactNode } from 'react';
import type { ClinicProfile, Patient, PrescriptionItem } from '../data';
import { i18n } from '../i18n';
import { localDateOf, readStoredDate } from '../shared/storedDate';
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

const bold = 'Helvetica-Bold';

const styles = StyleSheet.create({
  page: { padding: 48, fontFamily: 'Helvetica', fontSize: 10, color: documentColors.text },
  header: {
    flexDirection: 'row',
    alignItems: 'flex-start',
    paddingBottom: 10,
    borderBottomWidth: 1,
    borderBottomColor: documentColors.border,
    marginBottom: 18,
  },
  headerLeft: { flexGrow: 1, flexShrink: 1 },
  clinicName: { fontSize: 14, fontFamily: bold, marginBottom: 2 },
  heading: { fontSize: 14, fontFamily: bold },
  clinicDetails: { fontSize: 8, color: documentColors.muted, lineHeight: 1.5 },
  headerPatient: { fontSize: 11, marginTop: 4 },
  reportTitle: {
    position: 'absolute',
    top: 0,
    left: 0,
    right: 0,
    textAlign: 'center',
    fontSize: 12,
    fontFamily: bold,
    letterSpacing: 0.4,
  },
  headerRight: { alignItems: 'flex-end', rowGap: 4 },
  image: { width: 56, height: 56, objectFit: 'contain' },
  savedAt: { fontSize: 8, color: documentColors.muted },
  section: { borderWidth: 1, borderColor: documentColors.border, marginBottom: 14 },
  sectionTitle: {
    fontSize: 9,
    fontFamily: bold,
    textTransform: 'uppercase',
    letterSpacing: 0.8,
    paddingVertical: 4,
    paddingHorizontal: 8,
    borderBottomWidth: 1,
    borderBottomColor: documentColors.border,
  },
  sectionBody: { paddingVertical: 6, paddingHorizontal: 8 },
  gridRow: { flexDirection: 'row' },
  cell: { width: '50%', flexDirection: 'row', marginBottom: 3 },
  cellLabel: { width: 90, fontSize: 9, fontFamily: bold, color: documentColors.muted },
  cellValue: { flexGrow: 1, flexShrink: 1 },
  allergies: { color: documentColors.danger, fontFamily: bold },
  vitals: { flexDirection: 'row', flexWrap: 'wrap', columnGap: 8, rowGap: 8 },
  vitalLabel: {
    fontSize: 8,
    fontFamily: bold,
    color: documentColors.muted,
    textTransform: 'uppercase',
    letterSpacing: 0.4,
    marginBottom: 3,
  },
  note: { paddingBottom: 8 },
  noteDivided: { borderBottomWidth: 1, borderBottomColor: documentColors.divider, marginBottom: 8 },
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
  letter: { fontSize: 8, fontFamily: bold, textAlign: 'center' },
  noteTitle: { fontSize: 10, fontFamily: bold },
  // A unitless line height counts from the element's own size, so the size is given here too.
  indentedText: { marginLeft: 19, fontSize: 10, lineHeight: 1.5 },
  prescriptions: { marginLeft: 19 },
  prescriptionsAfterText: { marginTop: 6 },
  prescription: { paddingVertical: 4 },
  drug: { fontSize: 10, fontFamily: bold },
  dose: { fontSize: 9, color: documentColors.muted, marginTop: 1 },
  prescriptionNote: { fontSize: 9, color: documentColors.muted, fontFamily: 'Helvetica-Oblique', marginTop: 1 },
  // With the last section's 14 pt below it, the block stands 28 pt under that section.
  signature: {
    flexDirection: 'row',
    justifyContent: 'space-between',
    alignItems: 'flex-end',
    marginTop: 14,
    paddingTop: 8,
    borderTopWidth: 1,
    borderTopColor: documentColors.border,
  },
  doctorTitle: { fontSize: 8, color: documentColors.muted, marginBottom: 2 },
  doctorName: { fontSize: 10, fontFamily: bold },
});

export interface EncounterDocumentProps {
  snapshot: EncounterSnapshot;
  clinic?: ClinicProfile;
}

const noClinic: ClinicProfile = { logo: null, signature: null };

// The labels are looked up when the document is drawn, in the language the screens show then. The
// standard fonts have no subscript digits ("SpO₂"): those are drawn as plain digits.
const label = (key: string) =>
  i18n.t(key).replace(/[₀-₉]/g, (digit) => String(digit.charCodeAt(0) - 0x2080));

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
      <Page size="A4" style={styles.page}>
        <Header snapshot={snapshot} clinic={clinic} />
        <PatientSection snapshot={snapshot} />
        <VitalsSection snapshot={snapshot} />
        <ClinicalNotesSection snapshot={snapshot} />
        {!!snapshot.recommendations && (
          <Section title={label('encounter.pdf.recommendations')}>
            <Text style={styles.indentedText}>{snapshot.recommendations}</Text>
          </Section>
        )}
        <SignatureBlock clinic={clinic} />
      </Page>
    </Document>
  );
}

function Header({ snapshot, clinic }: { snapshot: EncounterSnapshot; clinic: ClinicProfile }) {
  const details = [clinic.address, clinic.city, clinic.phone, clinic.email].filter((part) => part).join('  ·  ');
  return (
    <View style={styles.header}>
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

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <View style={styles.section}>
      <Text style={styles.sectionTitle}>{title}</Text>
      <View style={styles.sectionBody}>{children}</View>
    </View>
  );
}

function Cell({ labelKey, value, danger = false }: { labelKey: string; value: string; danger?: boolean }) {
  return (
    <View style={styles.cell}>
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
    <Section title={label('encounter.pdf.patient')}>
      <View style={styles.gridRow}>
        <Cell labelKey="encounter.pdf.name" value={snapshot.patientName} />
        <Cell labelKey="encounter.pdf.phone" value={snapshot.phone} />
      </View>
      {patient && (
        <>
          <View style={styles.gridRow}>
            <Cell labelKey="encounter.pdf.personalNumber" value={orDash(patient.personalNumber)} />
            <Cell labelKey="encounter.pdf.gender" value={genderText(patient.gender)} />
          </View>
          <View style={styles.gridRow}>
            <Cell labelKey="encounter.pdf.dateOfBirth" value={birthDateText(patient.dateOfBirth)} />
            <Cell labelKey="encounter.pdf.city" value={orDash(patient.city)} />
          </View>
          <View style={styles.gridRow}>
            <Cell labelKey="encounter.pdf.bloodType" value={orDash(patient.bloodType)} />
            <Cell labelKey="encounter.pdf.email" value={orDash(patient.email)} />
          </View>
          <View style={styles.gridRow}>
            <Cell labelKey="encounter.pdf.allergies" value={orDash(patient.allergies)} danger={!!patient.allergies} />
            <Cell labelKey="encounter.pdf.medicalHistory" value={orDash(patient.medicalHistory)} />
          </View>
        </>
      )}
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
    <Section title={label('encounter.vitals.title')}>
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
    <Section title={label('encounter.pdf.clinicalNotes')}>
      {items.map((section, index) => {
        const text = snapshot[section.key];
        const last = index === items.length - 1;
        return (
          <View key={section.key} style={last ? styles.note : [styles.note, styles.noteDivided]}>
            <View style={styles.noteLabel}>
              <View style={styles.letterBox}>
                <Text style={styles.letter}>{section.letter}</Text>
              </View>
              <Text style={styles.noteTitle}>{section.pdfLabel}</Text>
            </View>
            {!!text && <Text style={styles.indentedText}>{text}</Text>}
            {section.key === 'plan' && prescriptions.length > 0 && (
              <View style={text ? [styles.prescriptions, styles.prescriptionsAfterText] : styles.prescriptions}>
                {prescriptions.map((item, line) => (
                  <PrescriptionLine key={line} item={item} />
                ))}
              </View>
            )}
          </View>
        );
      })}
    </Section>
  );
}

function PrescriptionLine({ item }: { item: PrescriptionItem }) {
  const note = prescriptionNote(item);
  return (
    <View style={styles.prescription}>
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

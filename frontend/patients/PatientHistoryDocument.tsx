import type { ReactElement } from 'react';
import { Document, Image, Page, StyleSheet, Text, View, type DocumentProps } from '@react-pdf/renderer';
import type { ClinicProfile, Encounter, Patient } from '../data';
import { documentType } from '../shared/documentFonts';
import { FRAME_FOOT, KEEP_WITH_NEXT, RuleBelow, Section, SectionStack, Stack } from '../shared/DocumentFrame';
import { TextLines } from '../shared/TextLines';
import { genderAbbreviation } from './genderAbbreviation';
import { formatDocumentDate, historyPrescriptionText, historySoapSections, historyTitle, printedToday } from './historyFormats';
import { readPrescriptionLines } from './prescriptionLines';

const MUTED = '#444444';
const { bold, italic } = documentType;
// Between two encounters: 10 pt under the first, the rule, 12 pt above the next.
const ABOVE_RULE = 10;
const BELOW_RULE = 12;
// A patient cell's label, beside the start of its value.
const LABEL_WIDTH = 80;

const styles = StyleSheet.create({
  page: { ...documentType.text, padding: 48, fontSize: 10, color: '#000000' },
  letterhead: {
    flexDirection: 'row',
    alignItems: 'flex-start',
    columnGap: 12,
    paddingBottom: 10,
    borderBottomWidth: 1.5,
    borderBottomColor: '#000000',
    marginBottom: 18,
  },
  letterheadLeft: { flexGrow: 1, flexShrink: 1, flexBasis: 0 },
  clinicName: { ...bold, fontSize: 14, marginBottom: 2 },
  clinicContact: { fontSize: 8, color: MUTED, lineHeight: 1.5 },
  patientName: { ...bold, fontSize: 11, marginBottom: 2 },
  letterheadRight: { flexShrink: 0, alignItems: 'flex-end', gap: 4 },
  image: { width: 56, height: 56, objectFit: 'contain' },
  printed: { fontSize: 8, color: MUTED, textAlign: 'right' },
  // A value wraps inside its cell, and the row grows to the taller of its two. A row split across
  // pages goes on laid out again with only what is still to draw: nothing is stretched to the row's
  // height, which would keep it from splitting, and the value keeps clear of its label by itself.
  grid: { flexDirection: 'row', flexWrap: 'wrap', alignItems: 'flex-start', columnGap: 4, rowGap: 3 },
  cell: { width: '48%' },
  wideCell: { width: '100%' },
  label: { ...bold, position: 'absolute', top: 0, left: 0, fontSize: 9, width: LABEL_WIDTH },
  value: { fontSize: 9, marginLeft: LABEL_WIDTH },
  noEncounters: { ...italic, fontSize: 9, color: MUTED },
  encounterDate: { ...bold, fontSize: 10, marginBottom: 6 },
  soapRows: { gap: 6 },
  soapHeading: { flexDirection: 'row', alignItems: 'center', marginBottom: 2 },
  letterBox: {
    width: 14,
    height: 14,
    borderWidth: 1,
    borderColor: '#000000',
    alignItems: 'center',
    justifyContent: 'center',
    marginRight: 5,
  },
  letter: { ...bold, fontSize: 8 },
  soapLabel: { ...bold, fontSize: 9 },
  soapText: { fontSize: 9, lineHeight: 1.5, marginLeft: 19 },
  prescriptionsTitle: {
    ...bold,
    fontSize: 8,
    color: MUTED,
    textTransform: 'uppercase',
    letterSpacing: 0.4,
    marginTop: 4,
    marginBottom: 3,
  },
  prescriptionLines: { gap: 2 },
  prescriptionLine: { flexDirection: 'row' },
  drug: { ...bold, fontSize: 9, width: 140, flexShrink: 0 },
  prescriptionText: { fontSize: 8, color: MUTED, flexGrow: 1, flexShrink: 1 },
  // 28 pt under the history's bottom line, which hangs below its content.
  doctor: {
    marginTop: 28 + FRAME_FOOT,
    paddingTop: 8,
    borderTopWidth: 1,
    borderTopColor: '#000000',
    flexDirection: 'row',
    justifyContent: 'space-between',
    alignItems: 'flex-end',
  },
  doctorTitle: { fontSize: 8, color: MUTED, marginBottom: 2 },
  doctorName: { ...bold, fontSize: 10 },
});

export interface PatientHistoryDocumentProps {
  patient: Patient;
  encounters: Encounter[];
  clinic?: ClinicProfile;
}

// Called as a function by the export, so the toolkit gets its Document element directly.
export function PatientHistoryDocument({ patient, encounters, clinic }: PatientHistoryDocumentProps): ReactElement<DocumentProps> {
  const profile: Partial<ClinicProfile> = clinic ?? {};
  const contact = [profile.address, profile.city, profile.phone, profile.email].filter(Boolean).join('  ·  ');
  const name = `${patient.firstName} ${patient.lastName}`;
  return (
    <Document>
      {/* The toolkit's older pagination lays the rest of the document out again for every page,
          so a long history cost the square of its length; this one measures the content once. */}
      <Page size="A4" style={styles.page} experimentalPagination>
        <View style={styles.letterhead} wrap={false}>
          <View style={styles.letterheadLeft}>
            <Text style={styles.clinicName}>{profile.clinicName || 'Patient History'}</Text>
            {contact !== '' && <Text style={styles.clinicContact}>{contact}</Text>}
            <Text style={styles.patientName}>{name}</Text>
          </View>
          <View style={styles.letterheadRight}>
            {profile.logo && <Image style={styles.image} src={profile.logo} />}
            <Text style={styles.printed}>{`Printed ${printedToday(new Date())}`}</Text>
          </View>
        </View>
        <SectionStack gap={14}>
          <PatientSection patient={patient} />
          <Section title={historyTitle(encounters.length)} borderColor="#000000">
            {encounters.length === 0 ? (
              <Text style={styles.noEncounters}>No encounters recorded.</Text>
            ) : (
              <Stack gap={ABOVE_RULE + 1 + BELOW_RULE}>
                {encounters.map((encounter, index) => (
                  <EncounterBlock key={encounter.id} encounter={encounter} last={index === encounters.length - 1} />
                ))}
              </Stack>
            )}
          </Section>
        </SectionStack>
        {(profile.doctorName || profile.doctorTitle || profile.signature) && (
          <View style={styles.doctor} wrap={false}>
            <View>
              {profile.doctorTitle && <Text style={styles.doctorTitle}>{profile.doctorTitle}</Text>}
              {profile.doctorName && <Text style={styles.doctorName}>{profile.doctorName}</Text>}
            </View>
            {profile.signature && <Image style={styles.image} src={profile.signature} />}
          </View>
        )}
      </Page>
    </Document>
  );
}

function PatientSection({ patient }: { patient: Patient }) {
  const cells: Array<{ label: string; value: string; wide?: boolean }> = [
    { label: 'Name', value: `${patient.firstName} ${patient.lastName}` },
    { label: 'ID / PN', value: patient.personalNumber },
    { label: 'Date of Birth', value: formatDocumentDate(patient.dateOfBirth) },
    { label: 'Gender', value: genderAbbreviation(patient.gender) },
    { label: 'Phone', value: patient.phone },
    { label: 'City', value: patient.city },
  ];
  if (patient.bloodType) cells.push({ label: 'Blood Type', value: patient.bloodType });
  if (patient.email) cells.push({ label: 'Email', value: patient.email });
  if (patient.allergies) cells.push({ label: 'Allergies', value: patient.allergies, wide: true });
  return (
    <Section title="Patient Information" borderColor="#000000">
      <View style={styles.grid}>
        {cells.map(({ label, value, wide }) => (
          <View key={label} style={wide ? styles.wideCell : styles.cell}>
            <Text style={styles.label}>{label}</Text>
            <Text style={styles.value}>{value}</Text>
          </View>
        ))}
      </View>
    </Section>
  );
}

function EncounterBlock({ encounter, last }: { encounter: Encounter; last: boolean }) {
  const lines = readPrescriptionLines(encounter.prescriptions);
  const rows = historySoapSections.filter(({ key }) => encounter[key]);
  return (
    <View>
      {/* The date and each heading stay on the page of the first lines under them. */}
      <Text style={styles.encounterDate} minPresenceAhead={KEEP_WITH_NEXT}>
        {formatDocumentDate(encounter.createdAt)}
      </Text>
      <View style={styles.soapRows}>
        {rows.map(({ key, letter, label }) => (
          <View key={key}>
            <View style={styles.soapHeading} wrap={false} minPresenceAhead={KEEP_WITH_NEXT}>
              <View style={styles.letterBox}>
                <Text style={styles.letter}>{letter}</Text>
              </View>
              <Text style={styles.soapLabel}>{label}</Text>
            </View>
            <TextLines text={encounter[key]!} style={styles.soapText} />
          </View>
        ))}
      </View>
      {lines.length > 0 && (
        <View>
          <Text style={styles.prescriptionsTitle} minPresenceAhead={KEEP_WITH_NEXT}>
            Prescriptions
          </Text>
          <View style={styles.prescriptionLines}>
            {lines.map((line, index) => (
              <View key={index} style={styles.prescriptionLine} wrap={false}>
                <Text style={styles.drug}>{line.drug}</Text>
                <Text style={styles.prescriptionText}>{historyPrescriptionText(line)}</Text>
              </View>
            ))}
          </View>
        </View>
      )}
      {!last && <RuleBelow space={ABOVE_RULE} color="#cccccc" />}
    </View>
  );
}

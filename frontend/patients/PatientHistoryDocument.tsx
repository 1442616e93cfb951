import type { ReactElement } from 'react';
import { Document, Image, Page, StyleSheet, Text, View, type DocumentProps } from '@react-pdf/renderer';
import type { ClinicProfile, Encounter, Patient } from '../data';
import { genderAbbreviation } from './genderAbbreviation';
import { formatDocumentDate, historyPrescriptionText, historyTitle, printedToday } from './historyFormats';
import { readPrescriptionLines } from './prescriptionLines';

const MUTED = '#444444';

const styles = StyleSheet.create({
  page: { padding: 48, fontFamily: 'Helvetica', fontSize: 10, color: '#000000' },
  letterhead: {
    flexDirection: 'row',
    alignItems: 'flex-start',
    paddingBottom: 10,
    borderBottomWidth: 1.5,
    borderBottomColor: '#000000',
    marginBottom: 18,
  },
  letterheadLeft: { flexGrow: 1, flexShrink: 1 },
  clinicName: { fontFamily: 'Helvetica-Bold', fontSize: 14, marginBottom: 2 },
  clinicContact: { fontSize: 8, color: MUTED, lineHeight: 1.5 },
  patientName: { fontFamily: 'Helvetica-Bold', fontSize: 11, marginBottom: 2 },
  letterheadRight: { alignItems: 'flex-end', gap: 4 },
  image: { width: 56, height: 56, objectFit: 'contain' },
  printed: { fontSize: 8, color: MUTED, textAlign: 'right' },
  section: { borderWidth: 1, borderColor: '#000000', marginBottom: 14 },
  sectionTitle: {
    fontFamily: 'Helvetica-Bold',
    fontSize: 9,
    textTransform: 'uppercase',
    letterSpacing: 0.8,
    paddingVertical: 4,
    paddingHorizontal: 8,
    borderBottomWidth: 1,
    borderBottomColor: '#000000',
  },
  sectionBody: { paddingVertical: 6, paddingHorizontal: 8 },
  grid: { flexDirection: 'row', flexWrap: 'wrap', columnGap: 4, rowGap: 3 },
  cell: { width: '48%', flexDirection: 'row' },
  wideCell: { width: '100%', flexDirection: 'row' },
  label: { fontFamily: 'Helvetica-Bold', fontSize: 9, width: 80 },
  value: { fontSize: 9, flexGrow: 1, flexShrink: 1 },
  noEncounters: { fontFamily: 'Helvetica-Oblique', fontSize: 9, color: MUTED },
  encounter: {},
  encounterSeparated: { paddingBottom: 10, borderBottomWidth: 1, borderBottomColor: '#cccccc', marginBottom: 12 },
  encounterDate: { fontFamily: 'Helvetica-Bold', fontSize: 10, marginBottom: 6 },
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
  letter: { fontFamily: 'Helvetica-Bold', fontSize: 8 },
  soapLabel: { fontFamily: 'Helvetica-Bold', fontSize: 9 },
  soapText: { fontSize: 9, lineHeight: 1.5, marginLeft: 19 },
  prescriptionsTitle: {
    fontFamily: 'Helvetica-Bold',
    fontSize: 8,
    color: MUTED,
    textTransform: 'uppercase',
    letterSpacing: 0.4,
    marginTop: 4,
    marginBottom: 3,
  },
  prescriptionLines: { gap: 2 },
  prescriptionLine: { flexDirection: 'row' },
  drug: { fontFamily: 'Helvetica-Bold', fontSize: 9, width: 140 },
  prescriptionText: { fontSize: 8, color: MUTED, flexGrow: 1, flexShrink: 1 },
  doctor: {
    marginTop: 28,
    paddingTop: 8,
    borderTopWidth: 1,
    borderTopColor: '#000000',
    flexDirection: 'row',
    justifyContent: 'space-between',
    alignItems: 'flex-end',
  },
  doctorTitle: { fontSize: 8, color: MUTED, marginBottom: 2 },
  doctorName: { fontFamily: 'Helvetica-Bold', fontSize: 10 },
});

export const historySoapSections = [
  { key: 'subjective', letter: 'S', label: 'Subjective' },
  { key: 'objective', letter: 'O', label: 'Objective' },
  { key: 'assessment', letter: 'A', label: 'Assessment' },
  { key: 'plan', letter: 'P', label: 'Plan' },
] as const;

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
        <View style={styles.letterhead}>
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
        <PatientSection patient={patient} />
        <View style={styles.section}>
          <Text style={styles.sectionTitle}>{historyTitle(encounters.length)}</Text>
          <View style={styles.sectionBody}>
            {encounters.length === 0 ? (
              <Text style={styles.noEncounters}>No encounters recorded.</Text>
            ) : (
              encounters.map((encounter, index) => (
                <EncounterBlock key={encounter.id} encounter={encounter} last={index === encounters.length - 1} />
              ))
            )}
          </View>
        </View>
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
    <View style={styles.section}>
      <Text style={styles.sectionTitle}>Patient Information</Text>
      <View style={[styles.sectionBody, styles.grid]}>
        {cells.map(({ label, value, wide }) => (
          <View key={label} style={wide ? styles.wideCell : styles.cell}>
            <Text style={styles.label}>{label}</Text>
            <Text style={styles.value}>{value}</Text>
          </View>
        ))}
      </View>
    </View>
  );
}

function EncounterBlock({ encounter, last }: { encounter: Encounter; last: boolean }) {
  const lines = readPrescriptionLines(encounter.prescriptions);
  const rows = historySoapSections.filter(({ key }) => encounter[key]);
  return (
    <View style={last ? styles.encounter : styles.encounterSeparated}>
      <Text style={styles.encounterDate}>{formatDocumentDate(encounter.createdAt)}</Text>
      <View style={styles.soapRows}>
        {rows.map(({ key, letter, label }) => (
          <View key={key}>
            <View style={styles.soapHeading}>
              <View style={styles.letterBox}>
                <Text style={styles.letter}>{letter}</Text>
              </View>
              <Text style={styles.soapLabel}>{label}</Text>
            </View>
            <Text style={styles.soapText}>{encounter[key]}</Text>
          </View>
        ))}
      </View>
      {lines.length > 0 && (
        <View>
          <Text style={styles.prescriptionsTitle}>Prescriptions</Text>
          <View style={styles.prescriptionLines}>
            {lines.map((line, index) => (
              <View key={index} style={styles.prescriptionLine}>
                <Text style={styles.drug}>{line.drug}</Text>
                <Text style={styles.prescriptionText}>{historyPrescriptionText(line)}</Text>
              </View>
            ))}
          </View>
        </View>
      )}
    </View>
  );
}

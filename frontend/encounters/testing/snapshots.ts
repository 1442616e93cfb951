import type { ClinicProfile, Patient } from '../../data';
import { PATIENT_FULL, nullForm, patients } from '../../data/tables';
import type { EncounterSnapshot } from '../encounterSnapshot';

// A 2 × 2 PNG, enough for the document to place an image.
export const tinyPng =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFElEQVR4nGP4z8DAAMIM/////w8AH+4F+7C4l8kAAAAASUVORK5CYII=';

// A column added later is NULL here until a test gives it a value.
export const linkedPatient: Patient = {
  ...nullForm(patients, PATIENT_FULL),
  id: 7,
  firstName: 'Arbër',
  lastName: 'Hoxha',
  personalNumber: '1234567890',
  dateOfBirth: '1980-03-05',
  gender: 'male',
  email: null,
  phone: '044123456',
  city: 'Prishtinë',
  bloodType: 'A+',
  allergies: 'Penicillin',
  medicalHistory: 'Asthma',
  createdAt: '2026-01-02 08:00:00',
};

export function fullSnapshot(changes: Partial<EncounterSnapshot> = {}): EncounterSnapshot {
  return {
    patientName: 'Arbër Hoxha',
    phone: '044123456',
    linkedPatient: { id: 7, firstName: 'Arbër', lastName: 'Hoxha', phone: '044123456', personalNumber: '1234567890' },
    fullLinkedPatient: linkedPatient,
    subjective: 'Cough for three days',
    objective: 'Throat red',
    assessment: 'Pharyngitis',
    plan: 'Rest',
    prescriptions: [
      { drug: 'Paracetamol', dose: '500mg', instructions: '3x1 after food' },
      { drug: 'Amoxicillin', dose: '', frequency: '3x1', duration: '7 days' },
    ],
    recommendations: 'Drink plenty of water',
    savedAt: new Date('2026-03-05T09:30:00Z'),
    bp: '120/80',
    heartRate: 72,
    temperature: 36.6,
    spo2: 98,
    weight: 70.5,
    ...changes,
  };
}

export const fullClinic: ClinicProfile = {
  clinicName: 'Klinika Dardania',
  doctorName: 'Dr. Drita Krasniqi',
  doctorTitle: 'Specialiste e mjekësisë familjare',
  address: 'Rruga B 12',
  city: 'Prishtinë',
  phone: '038 111 222',
  email: 'info@dardania.example',
  logo: tinyPng,
  signature: tinyPng,
};

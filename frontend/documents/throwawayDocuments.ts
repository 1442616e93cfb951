import type { ClinicProfile, Encounter, Patient } from '../data';
import { ENCOUNTER_READ, PATIENT_FULL, encounters, nullForm, patients } from '../data/tables';
import type { EncounterSnapshot } from '../encounters/encounterSnapshot';
import type { DocumentInputs } from './documentRequest';

const note = 'Kollë e thatë prej tri ditësh, pa temperaturë; ëë çç đđ ≥ 0123.';
const prescriptions = [{ drug: 'A', dose: '1', instructions: 'B' }];

// A made-up encounter with every part of the document: each of its weights, the vital signs and a
// prescription with a note, so that laying it out once readies all the documents' code.
export const throwawaySnapshot: EncounterSnapshot = {
  patientName: 'A B',
  phone: '0',
  linkedPatient: null,
  fullLinkedPatient: null,
  subjective: note,
  objective: note,
  assessment: note,
  plan: note,
  prescriptions,
  recommendations: note,
  savedAt: new Date(0),
  bp: '120/80',
  heartRate: 72,
  temperature: 36.6,
  spo2: 98,
  weight: 70,
};

// A column added later is NULL here; the ones given make every part of the history.
const patient: Patient = {
  ...nullForm(patients, PATIENT_FULL),
  id: 0,
  firstName: 'A',
  lastName: 'B',
  personalNumber: '0',
  dateOfBirth: '1990-01-01',
  gender: 'female',
  email: 'a@b.c',
  phone: '0',
  city: note,
  bloodType: 'A+',
  allergies: note,
  medicalHistory: note,
  createdAt: '2024-01-01 08:00:00',
};

const encounter: Encounter = {
  ...nullForm(encounters, ENCOUNTER_READ),
  id: 0,
  visitId: null,
  patientId: 0,
  patientName: 'A B',
  phone: '0',
  subjective: note,
  objective: note,
  assessment: note,
  plan: note,
  prescriptions: JSON.stringify(prescriptions),
  recommendations: note,
  services: null,
  bp: '120/80',
  heartRate: 72,
  temperature: 36.6,
  spo2: 98,
  weight: 70,
  createdAt: '2024-01-01 08:00:00',
};

// One document of each kind, with the clinic's own images: the first real one then finds the
// layout engine, the font files, the image decoder, the images and its own module ready.
export function throwawayDocuments(clinic: ClinicProfile): DocumentInputs[] {
  return [
    { kind: 'encounter', snapshot: throwawaySnapshot, clinic },
    { kind: 'history', patient, encounters: [encounter], clinic },
  ];
}

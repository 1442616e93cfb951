import type { EncounterSnapshot } from '../encounters/encounterSnapshot';

const note = 'Kollë e thatë prej tri ditësh, pa temperaturë; ëë çç đđ ≥ 0123.';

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
  prescriptions: [{ drug: 'A', dose: '1', instructions: 'B' }],
  recommendations: note,
  savedAt: new Date(0),
  bp: '120/80',
  heartRate: 72,
  temperature: 36.6,
  spo2: 98,
  weight: 70,
};

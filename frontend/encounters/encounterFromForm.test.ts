import { describe, expect, it } from 'vitest';
import {
  emptyVitals,
  encounterInput,
  encounterSnapshot,
  savedPrescriptions,
  type EncounterFormState,
} from './encounterFromForm';
import { emptySoapNotes } from './soapSections';
import { linkedPatient } from './testing/snapshots';

const match = { id: 7, firstName: 'Arbër', lastName: 'Hoxha', phone: '044123456', personalNumber: '1234567890' };

function form(changes: Partial<EncounterFormState> = {}): EncounterFormState {
  return {
    visitId: null,
    linkedPatient: null,
    fullLinkedPatient: null,
    patientName: ' Ana Berisha ',
    phone: '044111222',
    notes: emptySoapNotes,
    prescriptions: [],
    recommendations: '',
    vitals: emptyVitals,
    ...changes,
  };
}

const savedAt = new Date('2026-03-05T09:30:00Z');

describe('the saved encounter and its snapshot', () => {
  it('keep a typed 0 and fractions, and leave empty fields out', () => {
    const typed = form({ vitals: { bp: '', heartRate: '0', temperature: '36.6', spo2: '', weight: '70.5' } });
    expect(encounterInput(typed, [])).toEqual({
      patientName: ' Ana Berisha ',
      phone: '044111222',
      subjective: '',
      objective: '',
      assessment: '',
      plan: '',
      heartRate: 0,
      temperature: 36.6,
      weight: 70.5,
    });
    expect(encounterSnapshot(typed, [], savedAt)).toEqual({
      patientName: ' Ana Berisha ',
      phone: '044111222',
      linkedPatient: null,
      fullLinkedPatient: null,
      subjective: '',
      objective: '',
      assessment: '',
      plan: '',
      prescriptions: [],
      savedAt,
      heartRate: 0,
      temperature: 36.6,
      weight: 70.5,
    });
  });

  it('carry the visit, the linked patient, trimmed recommendations and the pending line last, as compact JSON', () => {
    const lines = [{ drug: 'Paracetamol', dose: '500mg', instructions: '3x1' }];
    const prescriptions = savedPrescriptions(lines, { drug: 'Ibuprofen', dose: '' });
    const typed = form({
      visitId: 9,
      linkedPatient: match,
      fullLinkedPatient: linkedPatient,
      recommendations: '  Rest \n',
      vitals: { ...emptyVitals, bp: '120/80' },
    });
    expect(encounterInput(typed, prescriptions)).toMatchObject({
      visitId: 9,
      patientId: 7,
      prescriptions: '[{"drug":"Paracetamol","dose":"500mg","instructions":"3x1"},{"drug":"Ibuprofen","dose":""}]',
      recommendations: 'Rest',
      bp: '120/80',
    });
    const snapshot = encounterSnapshot(typed, prescriptions, savedAt);
    expect(snapshot).toMatchObject({ linkedPatient: match, fullLinkedPatient: linkedPatient, recommendations: 'Rest' });
    expect(snapshot.prescriptions.at(-1)).toEqual({ drug: 'Ibuprofen', dose: '' });
    expect(snapshot).not.toHaveProperty('visitId');
  });

  it('drop recommendations of blanks only', () => {
    expect(encounterInput(form({ recommendations: '   ' }), [])).not.toHaveProperty('recommendations');
    expect(encounterSnapshot(form({ recommendations: '   ' }), [], savedAt)).not.toHaveProperty('recommendations');
  });
});

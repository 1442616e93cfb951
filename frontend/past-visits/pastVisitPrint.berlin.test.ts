import { describe, expect, it } from 'vitest';
import type { EncounterListItem, Patient } from '../data';
import { pastVisitPrint } from './pastVisitPrint';

const row: EncounterListItem = {
  id: 7,
  visitId: 3,
  patientId: 12,
  patientName: 'Ana Berisha',
  phone: '044111222',
  subjective: 'Cough',
  objective: null,
  assessment: 'Bronchitis',
  plan: null,
  prescriptions: '[{"drug":"Ibuprofen","dose":"400mg","instructions":"after meals"},"stray"]',
  recommendations: null,
  bp: '120/80',
  heartRate: 0,
  temperature: null,
  spo2: 98,
  weight: null,
  createdAt: '2025-03-07 00:30:00',
};

const patient = { id: 12, firstName: 'Ana', lastName: 'Berisha', personalNumber: 'K12345678A' } as Patient;

describe('pastVisitPrint (Europe/Berlin, one hour east of UTC in March)', () => {
  it('dates the page after the stored digits, which the document shows as local time', () => {
    const { snapshot, fileDate } = pastVisitPrint(row, patient);
    expect(fileDate).toBe('2025-03-07');
    const { savedAt } = snapshot;
    expect([savedAt.getFullYear(), savedAt.getMonth() + 1, savedAt.getDate(), savedAt.getHours(), savedAt.getMinutes()])
      .toEqual([2025, 3, 7, 0, 30]);
    // What the file name would carry if it were taken from the moment.
    expect(savedAt.toISOString().slice(0, 10)).toBe('2025-03-06');
  });

  it('carries the notes, vital signs and prescriptions as stored, and the patient as read now', () => {
    const { snapshot } = pastVisitPrint(row, patient);
    expect(snapshot).toEqual({
      patientName: 'Ana Berisha',
      phone: '044111222',
      linkedPatient: null,
      fullLinkedPatient: patient,
      subjective: 'Cough',
      objective: '',
      assessment: 'Bronchitis',
      plan: '',
      prescriptions: [{ drug: 'Ibuprofen', dose: '400mg', instructions: 'after meals' }],
      recommendations: undefined,
      savedAt: snapshot.savedAt,
      bp: '120/80',
      heartRate: 0,
      temperature: undefined,
      spo2: 98,
      weight: undefined,
    });
    expect(pastVisitPrint({ ...row, prescriptions: 'not json', recommendations: 'Rest' }, null).snapshot).toMatchObject({
      prescriptions: [],
      recommendations: 'Rest',
      fullLinkedPatient: null,
    });
  });

  it('refuses a row whose created_at cannot be read', () => {
    expect(() => pastVisitPrint({ ...row, createdAt: null }, null)).toThrow('created_at');
  });
});

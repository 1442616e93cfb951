// @vitest-environment jsdom
// The registration form, the editor and the detail view each show every field of the patient's
// input once, and the two drop-downs offer every blood type once.
import { cleanup, render } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import type { Patient } from '../data';
import { BLOOD_TYPES, PATIENT_FULL, PATIENT_INPUT_FIELDS, nullForm, patients } from '../data/tables';
import { PatientForm } from './PatientForm';
import { PersonalInfoEditor, detailBloodTypes } from './PersonalInfoEditor';
import { PersonalInfoView } from './PersonalInfoView';
import { emptyPatientForm, patientFields, registrationBloodTypes, type PatientFormValues } from './patientFormValues';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));
vi.mock('../data', () => ({ addPatient: vi.fn(), initDatabase: vi.fn(async () => {}) }));
afterEach(cleanup);

// Every field is filled, so that the view shows its notes too.
const patient: Patient = {
  ...nullForm(patients, PATIENT_FULL),
  ...(Object.fromEntries(PATIENT_INPUT_FIELDS.map((field) => [field, `${field} value`])) as PatientFormValues),
  id: 1,
  dateOfBirth: '1990-01-01',
  gender: 'female',
  createdAt: '2026-01-01 08:00:00',
};

// How often each field's label stands on the screen, as a text of its own.
function labelsShown(container: HTMLElement): Array<[string, number]> {
  const texts: string[] = [];
  const walker = document.createTreeWalker(container, NodeFilter.SHOW_TEXT);
  while (walker.nextNode()) texts.push(walker.currentNode.textContent!.trim());
  return PATIENT_INPUT_FIELDS.map((field) => [field, texts.filter((text) => text === patientFields[field].labelKey).length]);
}

it.each([
  ['the registration form', () => <PatientForm onSuccess={() => {}} />],
  [
    'the editor',
    () => <PersonalInfoEditor values={emptyPatientForm} saving={false} onChange={() => {}} onCancel={() => {}} onSave={() => {}} />,
  ],
  ['the detail view', () => <PersonalInfoView patient={patient} lastAssessment={null} />],
])('%s shows every field once', (_, screen) => {
  const { container } = render(screen());
  expect(labelsShown(container)).toEqual(PATIENT_INPUT_FIELDS.map((field) => [field, 1]));
});

it.each([
  ['registration', registrationBloodTypes],
  ['detail', detailBloodTypes],
])('the %s drop-down offers each blood type once', (_, offered) => {
  expect([...offered].sort()).toEqual([...BLOOD_TYPES].sort());
});

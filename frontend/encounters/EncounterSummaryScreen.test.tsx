// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { EncounterSnapshot } from './encounterSnapshot';
import { EncounterSummaryScreen } from './EncounterSummaryScreen';
import { fullSnapshot, linkedPatient } from './testing/snapshots';

vi.mock('react-i18next', () => import('../testing/keysAsTexts'));
const getPatientById = vi.hoisted(() => vi.fn());
vi.mock('../data', () => ({ getPatientById }));
const downloadEncounterPdf = vi.hoisted(() => vi.fn());
vi.mock('./downloadEncounterPdf', () => ({ downloadEncounterPdf }));
const printEncounterDocument = vi.hoisted(() => vi.fn());
vi.mock('./printEncounterDocument', () => ({ printEncounterDocument }));
// Readying the PDF toolkit at idle is no part of what these tests look at; it has its own test.
vi.mock('../shared/useAtIdle', () => ({ useAtIdle: () => {} }));

afterEach(() => {
  cleanup();
  vi.resetAllMocks();
});

function show(snapshot: EncounterSnapshot) {
  const onNewVisit = vi.fn();
  render(<EncounterSummaryScreen snapshot={snapshot} onNewVisit={onNewVisit} />);
  return { onNewVisit, user: userEvent.setup() };
}

const card = (header: string) => screen.getByText(header).closest('.fui-Card') as HTMLElement;

describe('EncounterSummaryScreen', () => {
  it('shows a vital of 0 with its unit, and only the vitals that have a value', () => {
    getPatientById.mockResolvedValue(linkedPatient);
    show(fullSnapshot({ heartRate: 0, bp: '', temperature: undefined }));
    const vitals = within(card('encounter.vitals.title'));
    expect(vitals.getByText('0 bpm')).toBeInTheDocument();
    expect(vitals.getByText('98 %')).toBeInTheDocument();
    expect(vitals.getByText('70.5 kg')).toBeInTheDocument();
    expect(vitals.queryByText('encounter.vitals.bp')).toBeNull();
    expect(vitals.queryByText('encounter.vitals.temperature')).toBeNull();
  });

  it('leaves out the empty cards, and keeps the Plan for its prescriptions', () => {
    show(
      fullSnapshot({
        linkedPatient: null,
        fullLinkedPatient: null,
        subjective: '',
        objective: '',
        assessment: '',
        plan: '',
        prescriptions: [{ drug: 'Amoxicillin', dose: '', frequency: '3x1', duration: '7 days' }],
        recommendations: undefined,
        bp: undefined,
        heartRate: undefined,
        temperature: undefined,
        spo2: undefined,
        weight: undefined,
      }),
    );
    expect(screen.queryByText('encounter.vitals.title')).toBeNull();
    expect(screen.queryByText('encounter.recommendations.title')).toBeNull();
    const notes = within(card('encounter.soapNotes'));
    expect(notes.getAllByText(/^encounter\.soap\./).map((label) => label.textContent)).toEqual(['encounter.soap.plan']);
    expect(notes.getByText((_, element) => element?.textContent === '3x1  ·  7 days')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Arbër/ })).toBeNull();
    expect(getPatientById).not.toHaveBeenCalled();
  });

  it('hands the documents the record it read itself, not the one the form held', async () => {
    const reread = { ...linkedPatient, allergies: 'Latex' };
    getPatientById.mockResolvedValue(reread);
    const { user } = show(fullSnapshot({ fullLinkedPatient: { ...linkedPatient, allergies: 'stale' } }));
    await waitFor(() => expect(getPatientById).toHaveBeenCalledWith(7));
    await screen.findByRole('button', { name: 'Arbër Hoxha · 1234567890' });
    await waitFor(async () => {
      // Disabled while the document of the last click is made.
      const print = screen.getByRole('button', { name: 'encounter.summary.print' });
      expect(print).toBeEnabled();
      await user.click(print);
      expect(printEncounterDocument).toHaveBeenLastCalledWith(expect.objectContaining({ fullLinkedPatient: reread }));
    });
    await user.click(screen.getByRole('button', { name: 'encounter.summary.downloadPdf' }));
    expect(downloadEncounterPdf).toHaveBeenCalledWith(expect.objectContaining({ fullLinkedPatient: reread }));
  });

  it('documents only name and phone when the linked patient is gone', async () => {
    getPatientById.mockResolvedValue(null);
    const { user } = show(fullSnapshot());
    await waitFor(() => expect(getPatientById).toHaveBeenCalled());
    await user.click(screen.getByRole('button', { name: 'encounter.summary.print' }));
    expect(printEncounterDocument).toHaveBeenCalledWith(expect.objectContaining({ fullLinkedPatient: null }));
  });

  it('opens the linked patient in a dialog from the link line and closes it', async () => {
    getPatientById.mockResolvedValue(linkedPatient);
    const { user } = show(fullSnapshot());
    await user.click(await screen.findByRole('button', { name: 'Arbër Hoxha · 1234567890' }));
    // jsdom lags behind the toolkit's hiding of the page outside a dialog: the browser scenarios find it by role.
    const dialog = within((await screen.findByText('patientRegistration.fields.personalNumber')).closest('.fui-DialogSurface') as HTMLElement);
    expect(dialog.getByText('Arbër Hoxha')).toBeInTheDocument();
    await waitFor(() => expect(dialog.getByText('A+')).toBeInTheDocument());
    expect(dialog.getByText('patientRegistration.fields.male')).toBeInTheDocument();
    expect(dialog.queryByText('patientRegistration.fields.email')).toBeNull();
    expect(dialog.getByText('⚠ patientRegistration.fields.allergies: Penicillin')).toBeInTheDocument();
    await user.click(dialog.getByText('scheduleVisit.buttons.close'));
    await waitFor(() => expect(screen.queryByText('patientRegistration.fields.personalNumber')).toBeNull());
  });

  it('starts the next encounter with New Visit', async () => {
    getPatientById.mockResolvedValue(linkedPatient);
    const { user, onNewVisit } = show(fullSnapshot());
    await user.click(screen.getByRole('button', { name: 'encounter.buttons.newEncounter' }));
    expect(onNewVisit).toHaveBeenCalledWith();
  });
});

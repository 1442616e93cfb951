import { useEffect, useMemo, useRef, useState } from 'react';
import { getPatientById, getPatientByPhone, type Patient, type PatientMatch } from '../data';
import type { EncounterPrefill } from '../shared/encounterPrefill';
import { filterPhone } from '../shared/filterPhone';

const PHONE_MATCH_DELAY_MS = 400;

// The patient an encounter is for: a linked record, or a name and phone typed in. A typed phone
// that matches a stored patient links that patient once typing pauses.
export function useLinkedPatient(prefill: EncounterPrefill | null) {
  const [linked, setLinked] = useState<PatientMatch | null>(null);
  const [record, setRecord] = useState<Patient | null>(null);
  const [patientName, setPatientName] = useState(prefill?.patientName ?? '');
  const [phone, setPhone] = useState(prefill?.phone ?? '');
  // Late answers check what the form holds now, not what it held when they were asked for.
  const linkedNow = useRef<PatientMatch | null>(null);
  const phoneNow = useRef(phone);
  const phoneMatch = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  // The actions touch only setters and refs: made once, so that the form's parts given them are
  // not drawn again on every key.
  const { link, ...actions } = useMemo(() => {
    const link = (match: PatientMatch, full: Patient | null) => {
      linkedNow.current = match;
      setLinked(match);
      setRecord(full);
    };
    const fill = (name: string, phoneText: string) => {
      setPatientName(name);
      setPhone(phoneText);
      phoneNow.current = phoneText;
    };
    // Links a patient as a look-up choice does: name and phone from it, then its full record.
    const linkAndLoad = (match: PatientMatch) => {
      link(match, null);
      fill(`${match.firstName} ${match.lastName}`, match.phone);
      getPatientById(match.id)
        .then((full) => {
          if (linkedNow.current?.id === match.id) setRecord(full);
        })
        .catch((failure: unknown) => console.error('Failed to load the patient:', failure));
    };

    const changePhone = (typed: string) => {
      const text = filterPhone(typed);
      setPhone(text);
      phoneNow.current = text;
      clearTimeout(phoneMatch.current);
      if (text === '') return;
      phoneMatch.current = setTimeout(() => {
        getPatientByPhone(text)
          .then((match) => {
            if (match && phoneNow.current === text && linkedNow.current === null) linkAndLoad(match);
          })
          .catch((failure: unknown) => console.error('Failed to match the phone:', failure));
      }, PHONE_MATCH_DELAY_MS);
    };

    const unlink = () => {
      linkedNow.current = null;
      setLinked(null);
      setRecord(null);
      fill('', '');
    };

    // Links a patient just added, by its id.
    const linkById = (patientId: number) => {
      getPatientById(patientId)
        .then((full) => {
          if (full) {
            link(matchOf(full), full);
            fill(`${full.firstName} ${full.lastName}`, full.phone);
          }
        })
        .catch((failure: unknown) => console.error('Failed to load the patient:', failure));
    };
    return { link, changePhone, linkAndLoad, linkById, unlink };
  }, []);

  useEffect(() => {
    const patientId = prefill?.patientId;
    if (patientId !== undefined && patientId !== null) {
      getPatientById(patientId)
        .then((full) => {
          if (full && linkedNow.current === null) link(matchOf(full), full);
        })
        .catch((failure: unknown) => console.error('Failed to load the patient:', failure));
    }
    return () => clearTimeout(phoneMatch.current);
    // The prefill is read once, when the form opens.
  }, []);

  return { linked, record, patientName, setPatientName, phone, ...actions };
}

function matchOf(patient: Patient): PatientMatch {
  const { id, firstName, lastName, phone, personalNumber } = patient;
  return { id, firstName, lastName, phone, personalNumber };
}

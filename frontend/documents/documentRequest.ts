import type { ClinicProfile, Encounter, Patient } from '../data';
import type { EncounterSnapshot } from '../encounters/encounterSnapshot';

// What a document is drawn from: plain data, so that it crosses to the document worker as it is.
// `language` is the one the screens show when the document is asked for; its labels are looked up
// in it.
export type DocumentInputs =
  | { kind: 'history'; patient: Patient; encounters: Encounter[]; clinic: ClinicProfile }
  | { kind: 'encounter'; snapshot: EncounterSnapshot; clinic: ClinicProfile };

export type DocumentRequest = DocumentInputs & { language: string };

// The four SOAP sections in their order, shared by the form, the summary and the document. The
// letters are the initials of the fixed Albanian document labels, in both languages.
export type SoapKey = 'subjective' | 'objective' | 'assessment' | 'plan';

export type SoapNotes = Record<SoapKey, string>;

export interface SoapSection {
  key: SoapKey;
  labelKey: string;
  hintKey: string;
  placeholderKey: string;
  pdfLabel: string;
  letter: string;
  badgeColor: string;
}

export const soapSections: readonly SoapSection[] = [
  {
    key: 'subjective',
    labelKey: 'encounter.soap.subjective',
    hintKey: 'encounter.soap.subjectiveHint',
    placeholderKey: 'encounter.soap.subjectivePlaceholder',
    pdfLabel: 'Ankesa',
    letter: 'A',
    badgeColor: '#0f6cbd',
  },
  {
    key: 'objective',
    labelKey: 'encounter.soap.objective',
    hintKey: 'encounter.soap.objectiveHint',
    placeholderKey: 'encounter.soap.objectivePlaceholder',
    pdfLabel: 'Ekzaminimi',
    letter: 'E',
    badgeColor: '#107c10',
  },
  {
    key: 'assessment',
    labelKey: 'encounter.soap.assessment',
    hintKey: 'encounter.soap.assessmentHint',
    placeholderKey: 'encounter.soap.assessmentPlaceholder',
    pdfLabel: 'Vlerësimi',
    letter: 'V',
    badgeColor: '#835b00',
  },
  {
    key: 'plan',
    labelKey: 'encounter.soap.plan',
    hintKey: 'encounter.soap.planHint',
    placeholderKey: 'encounter.soap.planPlaceholder',
    pdfLabel: 'Plani',
    letter: 'P',
    badgeColor: '#c50f1f',
  },
];

export const emptySoapNotes: SoapNotes = { subjective: '', objective: '', assessment: '', plan: '' };

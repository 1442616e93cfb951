import { useEffect, useId, useImperativeHandle, useRef, useState, type KeyboardEvent, type Ref } from 'react';
import { Badge, Button, Field, Input, Text, makeStyles, tokens } from '@fluentui/react-components';
import { AddRegular, DeleteRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { getDrugs, recordDrugUsage, type PrescriptionItem } from '../data';
import { useAskBeforeLeaving } from '../shared/askBeforeLeaving';
import { completionOf, drugFieldKey, matchingDrugs, pendingLine } from './drugSuggestions';
import { InlineCompletion } from './InlineCompletion';
import { SuggestionList } from './SuggestionList';

const useStyles = makeStyles({
  editor: {
    display: 'flex',
    flexDirection: 'column',
    gap: tokens.spacingVerticalS,
    marginTop: tokens.spacingVerticalM,
    paddingTop: tokens.spacingVerticalM,
    borderTop: `1px solid ${tokens.colorNeutralStroke2}`,
  },
  header: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalS },
  line: {
    display: 'flex',
    alignItems: 'flex-start',
    justifyContent: 'space-between',
    gap: tokens.spacingHorizontalS,
    padding: `${tokens.spacingVerticalS} ${tokens.spacingHorizontalM}`,
    border: `1px solid ${tokens.colorNeutralStroke2}`,
    borderRadius: tokens.borderRadiusMedium,
  },
  lineText: { display: 'flex', flexDirection: 'column' },
  muted: { color: tokens.colorNeutralForeground3 },
  entryRow: { display: 'grid', gridTemplateColumns: '2fr 1fr', gap: tokens.spacingHorizontalM },
  drugInput: { height: '32px', width: '100%' },
  completionHost: { position: 'relative' },
  addRow: { display: 'flex', justifyContent: 'flex-end' },
});

export interface PrescriptionEditorHandle {
  // The line typed but not yet added, or null; the fields stay as they are.
  getPending(): PrescriptionItem | null;
}

export interface PrescriptionEditorProps {
  value: PrescriptionItem[];
  onChange: (lines: PrescriptionItem[]) => void;
  ref?: Ref<PrescriptionEditorHandle>;
}

export function PrescriptionEditor({ value, onChange, ref }: PrescriptionEditorProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const listId = useId();
  const [offered, setOffered] = useState<string[]>([]);
  const [drug, setDrug] = useState('');
  const [dose, setDose] = useState('');
  const [instructions, setInstructions] = useState('');
  const [highlighted, setHighlighted] = useState(-1);
  const [listAllowed, setListAllowed] = useState(false);
  const drugInput = useRef<HTMLInputElement>(null);
  const completionHost = useRef<HTMLDivElement>(null);

  const refreshOffered = () =>
    getDrugs()
      .then((rows) => setOffered(rows.map((row) => row.name)))
      .catch((failure: unknown) => console.error('Failed to load the drug list:', failure));

  useEffect(() => {
    void refreshOffered();
  }, []);

  useImperativeHandle(ref, () => ({ getPending: () => pendingLine(drug, dose, instructions) }), [drug, dose, instructions]);
  // A line typed and not yet added is the encounter's too.
  useAskBeforeLeaving(drug !== '' || dose !== '' || instructions !== '' ? 'closing.unsavedWork' : null);

  const matches = matchingDrugs(offered, drug);
  const completion = completionOf(matches, highlighted, drug);
  const listOpen = listAllowed && matches.length > 0;

  const changeDrug = (text: string) => {
    setDrug(text);
    setHighlighted(-1);
  };
  const take = (name: string) => changeDrug(name);

  const addLine = () => {
    const line = pendingLine(drug, dose, instructions);
    if (line === null) return;
    onChange([...value, line]);
    recordDrugUsage(line.drug)
      .then(refreshOffered)
      .catch((failure: unknown) => console.error('Failed to record the drug:', failure));
    changeDrug('');
    setDose('');
    setInstructions('');
    // The next line starts where its drug is typed.
    drugInput.current?.focus();
  };

  const drugKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const effect = drugFieldKey(event.key, { matches, highlighted, completion });
    // Enter never reaches the encounter form.
    if (effect.kind !== 'none' || event.key === 'Enter') event.preventDefault();
    if (effect.kind === 'highlight') setHighlighted(effect.index);
    else if (effect.kind === 'take') take(effect.name);
    else if (effect.kind === 'addLine') addLine();
    else if (effect.kind === 'closeList') {
      setHighlighted(-1);
      setListAllowed(false);
    }
  };
  const addOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    addLine();
  };

  return (
    <div className={styles.editor}>
      <div className={styles.header}>
        <Text weight="semibold">{t('encounter.prescriptions.title')}</Text>
        {value.length > 0 && (
          <Badge appearance="filled" color="informative">
            {value.length}
          </Badge>
        )}
      </div>
      {value.map((line, index) => (
        <div key={index} className={styles.line}>
          <div className={styles.lineText}>
            <Text weight="semibold">{line.drug}</Text>
            {line.dose !== '' && (
              <Text size={200} className={styles.muted}>
                {line.dose}
              </Text>
            )}
            {line.instructions && <Text italic>{line.instructions}</Text>}
          </div>
          <Button
            size="small"
            appearance="subtle"
            icon={<DeleteRegular />}
            aria-label={t('encounter.prescriptions.remove', { drug: line.drug })}
            onClick={() => onChange(value.filter((_, at) => at !== index))}
          />
        </div>
      ))}
      <div className={styles.entryRow}>
        <Field label={t('encounter.prescriptions.drug')}>
          <div className={styles.completionHost} ref={completionHost}>
            <Input
              className={styles.drugInput}
              input={{
                ref: drugInput,
                role: 'combobox',
                autoComplete: 'off',
                spellCheck: false,
                'aria-autocomplete': 'both',
                'aria-expanded': listOpen,
                'aria-controls': listOpen ? listId : undefined,
                'aria-activedescendant': listOpen && highlighted >= 0 ? `${listId}-${highlighted}` : undefined,
              }}
              placeholder={t('encounter.prescriptions.drugPlaceholder')}
              value={drug}
              onChange={(_, data) => changeDrug(data.value)}
              onKeyDown={drugKeyDown}
              onFocus={() => setListAllowed(true)}
              onBlur={() => setListAllowed(false)}
            />
            {completion !== null && (
              <InlineCompletion host={completionHost} input={drugInput} typed={drug} completion={completion} />
            )}
          </div>
        </Field>
        <Field label={t('encounter.prescriptions.dose')}>
          <Input
            placeholder={t('encounter.prescriptions.dosePlaceholder')}
            value={dose}
            onChange={(_, data) => setDose(data.value)}
            onKeyDown={addOnEnter}
          />
        </Field>
      </div>
      <Field label={t('encounter.prescriptions.instructions')}>
        <Input
          placeholder={t('encounter.prescriptions.instructionsPlaceholder')}
          value={instructions}
          onChange={(_, data) => setInstructions(data.value)}
          onKeyDown={addOnEnter}
        />
      </Field>
      <div className={styles.addRow}>
        <Button appearance="outline" icon={<AddRegular />} disabled={drug.trim() === ''} onClick={addLine}>
          {t('encounter.prescriptions.addButton')}
        </Button>
      </div>
      {listOpen && (
        <SuggestionList id={listId} anchor={drugInput} matches={matches} highlighted={highlighted} onTake={take} />
      )}
    </div>
  );
}

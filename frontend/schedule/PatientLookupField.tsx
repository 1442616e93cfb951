import { useEffect, useId, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { Field, Input, Text, makeStyles, mergeClasses, tokens } from '@fluentui/react-components';
import { SearchRegular } from '@fluentui/react-icons';
import { searchPatients, type PatientMatch } from '../data';
import { HighlightMatch } from './HighlightMatch';

export const LOOKUP_MIN_LENGTH = 2;
export const LOOKUP_DELAY_MS = 250;

const useStyles = makeStyles({
  field: { marginTop: tokens.spacingVerticalM },
  inputRow: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalS },
  anchor: { position: 'relative', flexGrow: 1, minWidth: 0, display: 'flex', flexDirection: 'column' },
  list: {
    position: 'absolute',
    top: 'calc(100% + 2px)',
    left: 0,
    right: 0,
    zIndex: 10,
    margin: 0,
    padding: 0,
    listStyleType: 'none',
    overflowY: 'auto',
    backgroundColor: tokens.colorNeutralBackground1,
    border: `1px solid ${tokens.colorNeutralStroke1}`,
    borderRadius: tokens.borderRadiusMedium,
    boxShadow: tokens.shadow16,
  },
  entry: {
    display: 'flex',
    flexDirection: 'column',
    padding: `${tokens.spacingVerticalS} ${tokens.spacingHorizontalM}`,
    cursor: 'pointer',
    ':hover': { backgroundColor: tokens.colorNeutralBackground1Hover },
  },
  highlighted: { backgroundColor: tokens.colorNeutralBackground1Hover },
  secondLine: { color: tokens.colorNeutralForeground3 },
});

export interface PatientLookupFieldProps {
  label: string;
  hint: string;
  placeholder: string;
  // The list of matches scrolls beyond this height (px).
  listMaxHeight: number;
  // Shown at the input's right, part of the field for presses outside it.
  besideInput?: ReactNode;
  onSelect: (match: PatientMatch) => void;
}

// Search by name, phone or personal number: from 2 characters, 250 ms after the last change,
// at most 10 matches listed under the input, chosen with the mouse or the keyboard.
export function PatientLookupField({ label, hint, placeholder, listMaxHeight, besideInput, onSelect }: PatientLookupFieldProps) {
  const styles = useStyles();
  const listId = useId();
  const [text, setText] = useState('');
  const [matches, setMatches] = useState<PatientMatch[]>([]);
  const [open, setOpen] = useState(false);
  const [highlighted, setHighlighted] = useState(-1);
  const pending = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  // The trimmed text as it stands now: an answer lands only while it still equals the term searched.
  const currentTerm = useRef('');
  const root = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLUListElement>(null);

  useEffect(() => () => clearTimeout(pending.current), []);

  useEffect(() => {
    if (!open) return;
    const closeOnPressOutside = (event: PointerEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('pointerdown', closeOnPressOutside);
    return () => document.removeEventListener('pointerdown', closeOnPressOutside);
  }, [open]);

  useEffect(() => {
    const box = list.current;
    const entry = highlighted >= 0 ? (box?.children[highlighted] as HTMLElement | undefined) : undefined;
    if (!box || !entry) return;
    if (entry.offsetTop < box.scrollTop) box.scrollTop = entry.offsetTop;
    else if (entry.offsetTop + entry.offsetHeight > box.scrollTop + box.clientHeight)
      box.scrollTop = entry.offsetTop + entry.offsetHeight - box.clientHeight;
  }, [highlighted]);

  const change = (value: string) => {
    setText(value);
    setHighlighted(-1);
    clearTimeout(pending.current);
    const term = value.trim();
    currentTerm.current = term;
    if (term.length < LOOKUP_MIN_LENGTH) {
      setMatches([]);
      setOpen(false);
      return;
    }
    pending.current = setTimeout(() => {
      searchPatients(term).then(
        (answer) => {
          if (currentTerm.current !== term) return;
          setMatches(answer);
          setOpen(answer.length > 0);
        },
        (failure: unknown) => console.error('Patient search failed:', failure),
      );
    }, LOOKUP_DELAY_MS);
  };

  const choose = (match: PatientMatch) => {
    clearTimeout(pending.current);
    currentTerm.current = '';
    setText('');
    setMatches([]);
    setOpen(false);
    setHighlighted(-1);
    onSelect(match);
  };

  const keyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (!open || matches.length === 0) return;
    switch (event.key) {
      case 'ArrowDown':
        event.preventDefault();
        setHighlighted((h) => (h < 0 ? 0 : Math.min(h + 1, matches.length - 1)));
        break;
      case 'ArrowUp':
        event.preventDefault();
        setHighlighted((h) => (h < 0 ? 0 : Math.max(h - 1, 0)));
        break;
      case 'Enter':
        if (highlighted < 0) return;
        event.preventDefault();
        event.stopPropagation();
        choose(matches[highlighted]);
        break;
      case 'Escape':
        // The key goes on: a dialog around the field closes too.
        setOpen(false);
        setHighlighted(-1);
        break;
    }
  };

  const listOpen = open && matches.length > 0;

  return (
    <div ref={root} className={styles.field}>
      <Field label={label} hint={hint}>
        {(fieldProps) => (
          <div className={styles.inputRow}>
            <div className={styles.anchor}>
              <Input
                {...fieldProps}
                role="combobox"
                aria-autocomplete="list"
                aria-expanded={listOpen}
                aria-controls={listId}
                aria-activedescendant={listOpen && highlighted >= 0 ? `${listId}-${highlighted}` : undefined}
                autoComplete="off"
                contentBefore={<SearchRegular />}
                placeholder={placeholder}
                value={text}
                onChange={(_event, data) => change(data.value)}
                onFocus={() => matches.length > 0 && setOpen(true)}
                onKeyDown={keyDown}
              />
              {listOpen && (
                <ul ref={list} id={listId} role="listbox" className={styles.list} style={{ maxHeight: `${listMaxHeight}px` }}>
                  {matches.map((match, i) => (
                    <li
                      key={match.id}
                      id={`${listId}-${i}`}
                      role="option"
                      aria-selected={i === highlighted}
                      className={mergeClasses(styles.entry, i === highlighted && styles.highlighted)}
                      onMouseDown={(event) => {
                        event.preventDefault();
                        choose(match);
                      }}
                    >
                      <Text weight="semibold">
                        <HighlightMatch text={`${match.firstName} ${match.lastName}`} query={text} />
                      </Text>
                      <Text size={200} className={styles.secondLine}>
                        <HighlightMatch text={`${match.phone} · ${match.personalNumber}`} query={text} />
                      </Text>
                    </li>
                  ))}
                </ul>
              )}
            </div>
            {besideInput}
          </div>
        )}
      </Field>
    </div>
  );
}

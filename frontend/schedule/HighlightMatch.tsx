import { makeStyles } from '@fluentui/react-components';

const useStyles = makeStyles({
  mark: {
    backgroundColor: '#cce0ff',
    color: '#0f6cbd',
    fontWeight: 600,
    borderRadius: '2px',
    padding: '0 1px',
  },
});

const patternCharacters = /[.*+?^${}()|[\]\\]/g;

// Every occurrence of the trimmed query, left to right without overlap, found without regard to
// letter case; the query is taken literally.
export function matchParts(text: string, query: string): { text: string; marked: boolean }[] {
  const q = query.trim();
  if (q === '') return [{ text, marked: false }];
  const occurrences = new RegExp(q.replace(patternCharacters, '\\$&'), 'giu');
  const parts: { text: string; marked: boolean }[] = [];
  let from = 0;
  for (const found of text.matchAll(occurrences)) {
    if (found.index > from) parts.push({ text: text.slice(from, found.index), marked: false });
    parts.push({ text: found[0], marked: true });
    from = found.index + found[0].length;
  }
  if (from < text.length) parts.push({ text: text.slice(from), marked: false });
  return parts;
}

export interface HighlightMatchProps {
  text: string;
  query: string;
}

export function HighlightMatch({ text, query }: HighlightMatchProps) {
  const styles = useStyles();
  return (
    <>
      {matchParts(text, query).map((part, i) =>
        part.marked ? (
          <mark key={i} className={styles.mark}>
            {part.text}
          </mark>
        ) : (
          part.text
        ),
      )}
    </>
  );
}

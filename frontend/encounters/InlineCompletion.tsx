import { useLayoutEffect, useState, type CSSProperties, type RefObject } from 'react';
import { makeStyles, tokens } from '@fluentui/react-components';

const useStyles = makeStyles({
  // Drawn over the field's own text: the typed part invisible, the rest muted.
  completion: {
    position: 'absolute',
    pointerEvents: 'none',
    whiteSpace: 'pre',
    overflow: 'hidden',
    color: tokens.colorNeutralForeground4,
  },
  typed: { visibility: 'hidden' },
});

interface InlineCompletionProps {
  host: RefObject<HTMLDivElement | null>;
  input: RefObject<HTMLInputElement | null>;
  typed: string;
  completion: string;
}

// The rest of the completion, placed where the field's own text stands.
export function InlineCompletion({ host: hostRef, input, typed, completion }: InlineCompletionProps) {
  const styles = useStyles();
  const [place, setPlace] = useState<CSSProperties>({ display: 'none' });
  useLayoutEffect(() => {
    const field = input.current;
    const host = hostRef.current;
    if (!field || !host) return;
    const fieldBox = field.getBoundingClientRect();
    const hostBox = host.getBoundingClientRect();
    const style = getComputedStyle(field);
    setPlace({
      left: fieldBox.left - hostBox.left + parseFloat(style.paddingLeft) - field.scrollLeft,
      top: fieldBox.top - hostBox.top,
      width: fieldBox.width - parseFloat(style.paddingLeft),
      height: fieldBox.height,
      fontFamily: style.fontFamily,
      fontSize: style.fontSize,
      fontWeight: style.fontWeight,
      letterSpacing: style.letterSpacing,
      lineHeight: `${fieldBox.height}px`,
    });
  }, [hostRef, input, typed, completion]);
  return (
    <span className={styles.completion} style={place} aria-hidden="true">
      <span className={styles.typed}>{typed}</span>
      {completion.slice(typed.length)}
    </span>
  );
}

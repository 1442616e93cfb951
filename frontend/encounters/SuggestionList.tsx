import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties, type RefObject } from 'react';
import { Portal, makeStyles, mergeClasses, tokens } from '@fluentui/react-components';

const useStyles = makeStyles({
  // Above every dialog and the top bar.
  list: {
    position: 'fixed',
    zIndex: 1000000,
    maxHeight: '240px',
    overflowY: 'auto',
    boxSizing: 'border-box',
    margin: 0,
    padding: `${tokens.spacingVerticalXS} 0`,
    listStyle: 'none',
    backgroundColor: tokens.colorNeutralBackground1,
    border: `1px solid ${tokens.colorNeutralStroke1}`,
    borderRadius: tokens.borderRadiusMedium,
    boxShadow: tokens.shadow16,
  },
  option: {
    cursor: 'pointer',
    padding: `${tokens.spacingVerticalXS} ${tokens.spacingHorizontalM}`,
    ':hover': { backgroundColor: tokens.colorNeutralBackground1Hover },
  },
  highlighted: { backgroundColor: tokens.colorNeutralBackground1Selected },
});

interface SuggestionListProps {
  id: string;
  anchor: RefObject<HTMLInputElement | null>;
  matches: readonly string[];
  highlighted: number;
  onTake: (name: string) => void;
}

// Kept 2 px under the field and as wide as it while anything scrolls or the window changes size.
export function SuggestionList({ id, anchor, matches, highlighted, onTake }: SuggestionListProps) {
  const styles = useStyles();
  const [place, setPlace] = useState<CSSProperties>({});
  const list = useRef<HTMLUListElement>(null);

  useLayoutEffect(() => {
    const follow = () => {
      const field = anchor.current?.closest('.fui-Input') ?? anchor.current;
      if (!field) return;
      const box = field.getBoundingClientRect();
      setPlace({ left: box.left, top: box.bottom + 2, width: box.width });
    };
    follow();
    window.addEventListener('scroll', follow, true);
    window.addEventListener('resize', follow);
    return () => {
      window.removeEventListener('scroll', follow, true);
      window.removeEventListener('resize', follow);
    };
  }, [anchor]);

  useEffect(() => {
    list.current?.children[highlighted]?.scrollIntoView({ block: 'nearest' });
  }, [highlighted]);

  // The toolkit's portal carries the theme to a layer of its own on the page's body.
  return (
    <Portal>
      <ul id={id} ref={list} role="listbox" className={styles.list} style={place}>
      {matches.map((name, index) => (
        <li
          key={name}
          id={`${id}-${index}`}
          role="option"
          aria-selected={index === highlighted}
          className={mergeClasses(styles.option, index === highlighted && styles.highlighted)}
          // Taken at the press, so the field keeps the focus.
          onMouseDown={(event) => {
            event.preventDefault();
            onTake(name);
          }}
        >
          {name}
        </li>
      ))}
      </ul>
    </Portal>
  );
}

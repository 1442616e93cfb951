import { useCallback, useEffect, useLayoutEffect, useRef, useState, type CSSProperties, type RefObject } from 'react';
import { Portal, makeStyles, mergeClasses, tokens } from '@fluentui/react-components';

// The list's distance from the field, and its greatest height.
const GAP = 2;
const MAX_HEIGHT = 240;

const useStyles = makeStyles({
  // Above every dialog and the top bar.
  list: {
    position: 'fixed',
    zIndex: 1000000,
    maxHeight: `${MAX_HEIGHT}px`,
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

// The height the list takes when only its own maximum limits it.
const fullHeight = (list: HTMLElement) => Math.min(MAX_HEIGHT, list.scrollHeight + list.offsetHeight - list.clientHeight);
const windowHeight = () => document.documentElement.clientHeight;

// Scrolls what holds the field, the nearest scrolling box first and the page last, until `height`
// pixels and the gap show under the field, each box as far as it keeps the field in sight.
function makeRoomBelow(field: Element, height: number): void {
  const scrollers: Element[] = [];
  for (let box = field.parentElement; box && box !== document.body; box = box.parentElement) {
    const { overflowY } = getComputedStyle(box);
    if ((overflowY === 'auto' || overflowY === 'scroll') && box.scrollHeight > box.clientHeight) scrollers.push(box);
  }
  if (document.scrollingElement) scrollers.push(document.scrollingElement);
  for (const scroller of scrollers) {
    const place = field.getBoundingClientRect();
    const missing = place.bottom + GAP + height - windowHeight();
    if (missing <= 0) return;
    const top = scroller === document.scrollingElement ? 0 : Math.max(0, scroller.getBoundingClientRect().top);
    scroller.scrollTop += Math.min(missing, place.top - top);
  }
}

// Kept 2 px under the field and as wide as it while anything scrolls or the window changes size.
// When it opens or grows the field is scrolled up to make room for it; only where there is still
// too little room below does it stand 2 px above the field, on the side with more room.
export function SuggestionList({ id, anchor, matches, highlighted, onTake }: SuggestionListProps) {
  const styles = useStyles();
  const [place, setPlace] = useState<CSSProperties>({});
  const list = useRef<HTMLUListElement>(null);

  const fieldOf = useCallback(() => anchor.current?.closest('.fui-Input') ?? anchor.current, [anchor]);

  const follow = useCallback(() => {
    const field = fieldOf();
    if (!field || !list.current) return;
    const box = field.getBoundingClientRect();
    const below = windowHeight() - box.bottom - GAP;
    const above = box.top - GAP;
    const side = fullHeight(list.current) <= below || below >= above ? 'below' : 'above';
    setPlace(
      side === 'below'
        ? { left: box.left, top: box.bottom + GAP, width: box.width, maxHeight: Math.max(0, Math.min(MAX_HEIGHT, below)) }
        : { left: box.left, bottom: windowHeight() - box.top + GAP, width: box.width, maxHeight: Math.min(MAX_HEIGHT, above) },
    );
  }, [fieldOf]);

  useLayoutEffect(() => {
    window.addEventListener('scroll', follow, true);
    window.addEventListener('resize', follow);
    return () => {
      window.removeEventListener('scroll', follow, true);
      window.removeEventListener('resize', follow);
    };
  }, [follow]);

  // On opening and whenever the number of matches, and so the list's height, changes.
  const count = matches.length;
  useLayoutEffect(() => {
    const field = fieldOf();
    if (field && list.current && count > 0) makeRoomBelow(field, fullHeight(list.current));
    follow();
  }, [fieldOf, follow, count]);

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

import { useCallback, useEffect, useRef, useState } from 'react';

export interface PendingFocus<Name extends string> {
  // Asks for the focus to go to the first of `names` that is drawn and can take it, as soon as
  // one is: a screen that shows its loading state first focuses it once it is back.
  focusOnceDrawn(...names: Name[]): void;
  // The ref that names an element that may be asked for.
  target(name: Name): (element: HTMLElement | null) => void;
}

const canTakeFocus = (element: HTMLElement | undefined): element is HTMLElement =>
  element !== undefined && element.isConnected && !(element as HTMLButtonElement).disabled;

// Where the focus goes after a change that removes or disables the control that had it.
export function usePendingFocus<Name extends string>(): PendingFocus<Name> {
  const [wanted, setWanted] = useState<readonly Name[] | null>(null);
  const elements = useRef(new Map<Name, HTMLElement>());
  const refs = useRef(new Map<Name, (element: HTMLElement | null) => void>());

  // After every drawing while a wish is open.
  useEffect(() => {
    if (wanted === null) return;
    const element = wanted.map((name) => elements.current.get(name)).find(canTakeFocus);
    if (!element) return;
    element.focus();
    setWanted(null);
  });

  const focusOnceDrawn = useCallback((...names: Name[]) => setWanted(names), []);
  const target = useCallback((name: Name) => {
    let ref = refs.current.get(name);
    if (!ref) {
      ref = (element) => {
        if (element) elements.current.set(name, element);
        else elements.current.delete(name);
      };
      refs.current.set(name, ref);
    }
    return ref;
  }, []);
  return { focusOnceDrawn, target };
}

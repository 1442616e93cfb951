import { useEffect } from 'react';
import { useFocusFinders } from '@fluentui/react-components';
import { screenAreaAttribute, screenTitleAttribute } from '../shared/screenFocus';

// The controls that the window's engine does not focus when they are clicked.
const clickedControl =
  'button, a[href], input[type="checkbox"], input[type="radio"], [role="button"], [role="tab"], [role="checkbox"], [role="radio"], [role="switch"]';

const dialogs = '[role="dialog"], [role="alertdialog"]';

// Fallen, not gone: a focus that left the page for the window's own widgets or another window is
// the user's to bring back.
const fell = () => document.hasFocus() && (document.activeElement === null || document.activeElement === document.body);

const canTakeFocus = (element: HTMLElement) =>
  element.isConnected && !(element as HTMLButtonElement).disabled && element.getClientRects().length > 0;

// The focus never rests on the page's body, where Enter and Space do nothing until Tab is pressed.
// The window's engine leaves it there when a clicked button was not focused, when the focused
// control is disabled while its action runs, and when it is removed with the screen or dialog that
// held it. The control that had it takes it back as soon as it can; one that is gone with its
// dialog leaves it to the control that opened the dialog, and otherwise to the first control of the
// dialog still open or of the screen on view (its title while it has none).
export function useFocusKeeper(): void {
  const { findFirstFocusable } = useFocusFinders();

  useEffect(() => {
    // The control that had the focus last, while none has let it go on the user's press.
    let last: HTMLElement | null = null;
    let pressed = false;
    let late: number | undefined;
    let drawn: number | undefined;

    // The dialog the last control was in, and the control outside it that each dialog took the
    // focus from: its opener.
    let lastDialog: Element | null = null;
    const openers = new WeakMap<Element, HTMLElement>();
    // A closed dialog's opener while it is there, else the dialog still open or the one on top,
    // else the screen.
    const restart = () => {
      const opener = lastDialog && !lastDialog.isConnected ? openers.get(lastDialog) : undefined;
      if (opener && canTakeFocus(opener)) return opener;
      const open = document.querySelectorAll<HTMLElement>(dialogs);
      const dialog = lastDialog?.isConnected ? (lastDialog as HTMLElement) : open[open.length - 1];
      if (dialog) return findFirstFocusable(dialog);
      const area = document.querySelector<HTMLElement>(`[${screenAreaAttribute}]`);
      if (!area) return null;
      return findFirstFocusable(area) ?? area.querySelector<HTMLElement>(`[${screenTitleAttribute}]`);
    };

    // After the toolkit's own hand-back to a dialog's opener, which waits a turn.
    const restartLater = () => {
      if (late !== undefined) return;
      late = requestAnimationFrame(() =>
        setTimeout(() => {
          late = undefined;
          if (fell() && last !== null && !last.isConnected) restart()?.focus();
        }),
      );
    };

    const check = () => {
      if (!fell() || pressed || last === null) return;
      if (!last.isConnected) restartLater();
      // A disabled control is waited for: it takes the focus back when it is enabled again.
      else if (canTakeFocus(last)) last.focus({ preventScroll: true });
    };

    // Checked after the engine's next drawing, where it lets go of a control that can no longer
    // hold the focus, and never while the focus is on its way: between one control's focusout and
    // the next one's focus, it is on the body.
    const checkSoon = () => {
      if (drawn !== undefined) return;
      drawn = requestAnimationFrame(() =>
        setTimeout(() => {
          drawn = undefined;
          check();
        }),
      );
    };
    const onChange = () => {
      if (fell() || (document.activeElement as HTMLButtonElement).disabled) checkSoon();
    };

    const onFocusOut = (event: FocusEvent) => {
      if (event.relatedTarget === null) checkSoon();
    };
    const onFocusIn = (event: FocusEvent) => {
      if (!(event.target instanceof HTMLElement)) return;
      const dialog = event.target.closest(dialogs);
      if (dialog && last && !dialog.contains(last) && !openers.has(dialog)) openers.set(dialog, last);
      last = event.target;
      lastDialog = dialog;
    };
    // A press on the page outside any control lets the focus go, as the user asked; one on a
    // control gives it to the control once it is a click.
    let onBlank = false;
    const onPointerDown = (event: PointerEvent) => {
      pressed = true;
      onBlank = !(event.target instanceof Element && event.target.closest(clickedControl));
    };
    const onPointerUp = () => {
      pressed = false;
      if (onBlank && fell()) last = null;
    };
    const onClick = (event: MouseEvent) => {
      const control = event.target instanceof Element ? event.target.closest<HTMLElement>(clickedControl) : null;
      if (control && control !== document.activeElement && canTakeFocus(control)) control.focus({ preventScroll: true });
    };

    const observer = new MutationObserver(onChange);
    observer.observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['disabled'] });
    // Each listener once, so that what is added is what is taken away.
    const listeners: [EventTarget, string, (event: never) => void, boolean][] = [
      [document, 'focusin', onFocusIn, false],
      [window, 'focus', checkSoon, false],
      [document, 'focusout', onFocusOut, false],
      [document, 'pointerdown', onPointerDown, true],
      [document, 'pointerup', onPointerUp, true],
      [document, 'click', onClick, true],
    ];
    for (const [target, type, listener, capture] of listeners) target.addEventListener(type, listener as EventListener, capture);
    return () => {
      observer.disconnect();
      for (const [target, type, listener, capture] of listeners) target.removeEventListener(type, listener as EventListener, capture);
      if (late !== undefined) cancelAnimationFrame(late);
      if (drawn !== undefined) cancelAnimationFrame(drawn);
    };
  }, [findFirstFocusable]);
}

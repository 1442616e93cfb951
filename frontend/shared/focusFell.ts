// Whether the focus has fallen out of every control: the one that had it went away or was disabled.
export function focusFell(): boolean {
  const focused = document.activeElement;
  return focused === null || focused === document.body || (focused as HTMLButtonElement).disabled === true;
}

// A number field that takes a decimal comma, as Albanian writes "36,6": the web view's number field
// refuses the comma whatever the page's language, so the comma is entered as a point. Given as the
// field's ref; React calls the returned function when the field goes.
export function takeDecimalComma(field: HTMLInputElement | null): (() => void) | undefined {
  if (!field) return undefined;
  const enter = (event: InputEvent) => {
    const text = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
    if (!text.includes(',')) return;
    event.preventDefault();
    // Entered as typed text, so that the field, its undo and the page's input handlers see a point.
    document.execCommand('insertText', false, text.replaceAll(',', '.'));
  };
  field.addEventListener('beforeinput', enter);
  return () => field.removeEventListener('beforeinput', enter);
}

// Only digits, "+" and "-" reach a stored phone number, whether typed or pasted.
export function filterPhone(text: string): string {
  return text.replace(/[^0-9+-]/g, '');
}

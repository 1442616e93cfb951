// A stored JSON text that should hold an array (an encounter's prescriptions): its elements, or
// none when the text is empty, does not parse or is not an array.
export function readJsonArray(text: string | null | undefined): unknown[] {
  if (!text) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return [];
  }
  return Array.isArray(parsed) ? parsed : [];
}

// How optional fields reach the database: empty texts and absent values
// become NULL, while a measured 0 stays 0.

export function textOrNull(value: string | null | undefined): string | null {
  return value === undefined || value === null || value === '' ? null : value;
}

export function idOrNull(value: number | null | undefined): number | null {
  return value === undefined || value === null || value === 0 ? null : value;
}

export function numberOrNull(value: number | null | undefined): number | null {
  return value ?? null;
}

// "%" and "_" typed by the user keep their wildcard meaning.
export function containsPattern(text: string): string {
  return `%${text}%`;
}

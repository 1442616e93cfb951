const genderAbbreviations: Record<string, string> = { male: 'M', female: 'F' };

// "M" and "F"; any other stored value is shown as it is.
export function genderAbbreviation(gender: string | null): string {
  return genderAbbreviations[gender ?? ''] ?? gender ?? '';
}

// The leading digits of the part before the first "."; 0 when it has none.
function majorNumber(version: string): number {
  const digits = /^\d+/.exec(version.split('.')[0]);
  return digits ? Number.parseInt(digits[0], 10) : 0;
}

export function isMajorUpdate(currentVersion: string, offeredVersion: string): boolean {
  return majorNumber(offeredVersion) > majorNumber(currentVersion);
}

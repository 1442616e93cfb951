// The backup's export time as the web view writes a local date and time; "—" when there is none.
// A text that is no date is shown as it stands.
export function backupDate(exportedAt: unknown, locale?: string): string {
  if (typeof exportedAt !== 'string' || exportedAt === '') return '—';
  const date = new Date(exportedAt);
  return Number.isNaN(date.getTime()) ? exportedAt : date.toLocaleString(locale);
}

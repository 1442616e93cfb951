export function progressPercent(done: number, total: number): number {
  return total === 0 ? 0 : Math.round((done / total) * 100);
}

// "1,234 / 5,000 (25%)", the counts grouped as the locale writes them.
export function progressCounts(done: number, total: number, locale?: string): string {
  const number = new Intl.NumberFormat(locale);
  return `${number.format(done)} / ${number.format(total)} (${progressPercent(done, total)}%)`;
}

// Performance marks of the start, read back from the window by the bench: the entry's modules have
// run, and Home's first drawing is committed. With the navigation's own timing they split the start
// into fetching, parsing and running the entry, and the first render.
export const START_MARKS = {
  entryEvaluated: 'dorvel:entry-evaluated',
  homeCommitted: 'dorvel:home-committed',
} as const;

export function markStart(step: keyof typeof START_MARKS): void {
  performance.mark(START_MARKS[step]);
}

// Hands `show` the latest of the values given it, at most once per drawn frame: an import reports
// progress faster than the window draws, and each report would otherwise render the card again.
export function oncePerFrame<T>(show: (value: T) => void): (value: T) => void {
  let latest: { value: T } | null = null;
  return (value) => {
    if (latest === null)
      requestAnimationFrame(() => {
        const { value: shown } = latest!;
        latest = null;
        show(shown);
      });
    latest = { value };
  };
}

// Resolves once the page has drawn its next frame and has nothing else to do: in an idle period
// where the engine offers them, else a while after that frame.
export function whenIdle(fallbackMs = 20): Promise<void> {
  return new Promise((done) => {
    requestAnimationFrame(() => {
      if (typeof window.requestIdleCallback === 'function') window.requestIdleCallback(() => done());
      else setTimeout(done, fallbackMs);
    });
  });
}

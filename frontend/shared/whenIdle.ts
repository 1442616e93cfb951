import { lastCallActivity } from '../bridge/invoke';

// Without calls to the shell for this long, the page is not in the middle of loading or saving.
const QUIET_MS = 100;

const wait = (ms: number) => new Promise((done) => setTimeout(done, ms));

// After the next frame has been drawn: in an idle period where the engine offers them; WebKitGTK
// offers none, and there a task queued by that frame stands in for one.
const afterNextFrame = () =>
  new Promise<void>((done) =>
    requestAnimationFrame(() => {
      if (typeof requestIdleCallback === 'function') requestIdleCallback(() => done());
      else setTimeout(done, 0);
    }),
  );

// Resolves once the page has drawn its next frame and has nothing else to do: no call to the shell
// has gone out or come back for a while, so no load or save is under way that the work would delay.
export async function whenIdle(): Promise<void> {
  for (;;) {
    await afterNextFrame();
    const quietFor = performance.now() - lastCallActivity();
    if (quietFor >= QUIET_MS) return;
    await wait(QUIET_MS - quietFor);
  }
}

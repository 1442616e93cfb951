import { lastCallActivity } from '../bridge/invoke';

// Without calls to the shell for this long, the page is not in the middle of loading or saving.
const QUIET_MS = 100;

const nextFrame = () => new Promise((done) => requestAnimationFrame(done));
const wait = (ms: number) => new Promise((done) => setTimeout(done, ms));

// Resolves once the page has drawn its next frame and has nothing else to do: in an idle period
// where the engine offers them, else a little after that frame, and only when no call to the shell
// has gone out or come back for a while.
export async function whenIdle(): Promise<void> {
  for (;;) {
    await nextFrame();
    if (typeof window.requestIdleCallback === 'function') await new Promise((done) => window.requestIdleCallback(done));
    else await wait(20);
    const quietFor = performance.now() - lastCallActivity();
    if (quietFor >= QUIET_MS) return;
    await wait(QUIET_MS - quietFor);
  }
}

// The web view's alert stops the page until it is answered, and the window shows the page as it
// was last drawn: a dialog that had just closed would stay on screen behind it. So the alert waits
// for the changes that led to it to be drawn, a closing dialog's fade included, but not for long.
const LONGEST_WAIT_MS = 1000;

const nextFrame = () => new Promise<void>((done) => requestAnimationFrame(() => done()));
const nextTask = () => new Promise<void>((done) => setTimeout(done, 0));

// Animations that end; spinners turn for ever and are not waited for.
function endingAnimations(): Promise<unknown> {
  const running = document.getAnimations?.() ?? [];
  return Promise.all(
    running
      .filter((animation) => Number.isFinite(animation.effect?.getComputedTiming().endTime))
      .map((animation) => animation.finished.catch(() => undefined)),
  );
}

export async function showAlert(message: string): Promise<void> {
  await nextFrame();
  await Promise.race([endingAnimations(), new Promise((done) => setTimeout(done, LONGEST_WAIT_MS))]);
  // The frame after the last change, and the paint that follows it.
  await nextFrame();
  await nextTask();
  window.alert(message);
}

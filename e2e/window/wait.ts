import type { Session } from './webdriver';

// Waits for a condition that the application reaches on its own time (a page drawn, a file
// written), checking it again until it holds or the time is up.
export async function waitFor<T>(
  what: string,
  check: () => Promise<T | undefined | false>,
  timeoutMs = 20000,
): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastFailure: unknown;
  for (;;) {
    try {
      const value = await check();
      if (value !== undefined && value !== false) return value;
    } catch (failure) {
      lastFailure = failure;
    }
    if (Date.now() > deadline) {
      const reason = lastFailure === undefined ? '' : ` (last failure: ${String(lastFailure)})`;
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}${reason}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The element that `xpath` finds, once it finds exactly that one.
export function onlyElement(session: Session, what: string, xpath: string): Promise<string> {
  return waitFor(what, async () => {
    const found = await session.findElements(xpath);
    return found.length === 1 && found[0];
  });
}

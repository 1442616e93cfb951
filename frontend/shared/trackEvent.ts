import { invoke } from '../bridge/invoke';

export type EventProps = Record<string, string | number>;

// Each event waits for the previous one's answer, so the shell receives them
// in the order they were started even though every call is its own request.
let lastSend: Promise<void> = Promise.resolve();

export function trackEvent(name: string, props?: EventProps): Promise<void> {
  const args = { name, props: props ?? {} };
  lastSend = lastSend
    .then(() => invoke<null>('plugin:aptabase|track_event', args))
    .then(
      () => undefined,
      (error: unknown) => console.warn('[analytics] track failed:', name, error),
    );
  return lastSend;
}

export function trackScreenView(screen: string): Promise<void> {
  return trackEvent('screen_view', { name: screen });
}

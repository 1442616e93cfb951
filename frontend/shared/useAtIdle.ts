import { useEffect } from 'react';
import { whenIdle } from './whenIdle';

// Runs `prepare` in an idle period once the screen has drawn, if it is still shown then: for what a
// click on the screen would otherwise wait for. A failure is only logged; the click tries again.
export function useAtIdle(prepare: () => Promise<unknown>): void {
  useEffect(() => {
    let shown = true;
    whenIdle()
      .then(() => (shown ? prepare() : undefined))
      .catch((error: unknown) => console.warn('[preload] not readied at idle:', error));
    return () => {
      shown = false;
    };
  }, [prepare]);
}

import { useEffect, useLayoutEffect, useRef } from 'react';
import { preloadScreens } from './preloadScreens';
import { markStart } from './startMarks';
import { trackEvent, trackScreenView } from '../shared/trackEvent';
import { whenIdle } from '../shared/whenIdle';
import type { UpdateOffer } from './updateOffer';

// Leaves the start to Home: the check's module and its call to the shell wait for the first idle
// period, and the call is not made once nobody would be offered the update.
async function checkForUpdateAtIdle(wanted: () => boolean): Promise<UpdateOffer | null> {
  await whenIdle();
  try {
    const { checkForUpdate } = await import('./checkForUpdate');
    return wanted() ? await checkForUpdate() : null;
  } catch (error) {
    console.warn('[updater] the check did not load:', error);
    return null;
  }
}

// The start events, the one update check of the run and, at idle, the preloading. The ref survives
// strict mode's second effect pass, so they go out once; the offer is used only while App is still
// shown.
export function useStartup(onOffer: (offer: UpdateOffer) => void): void {
  const started = useRef(false);
  const shown = useRef(false);

  useLayoutEffect(() => markStart('homeCommitted'), []);

  useEffect(() => {
    shown.current = true;
    if (!started.current) {
      started.current = true;
      void trackEvent('app_started');
      void trackScreenView('home');
      void checkForUpdateAtIdle(() => shown.current).then((offer) => {
        if (offer === null || !shown.current) return;
        void trackEvent('update_available', { version: offer.version });
        onOffer(offer);
      });
      void preloadScreens();
    }
    return () => {
      shown.current = false;
    };
  }, [onOffer]);
}

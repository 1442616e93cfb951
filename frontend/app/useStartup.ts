import { useEffect, useLayoutEffect, useRef } from 'react';
import { checkForUpdate } from './checkForUpdate';
import { preloadScreens } from './preloadScreens';
import { markStart } from './startMarks';
import { trackEvent, trackScreenView } from '../shared/trackEvent';
import type { UpdateOffer } from './updateOffer';

// The start events, the one update check of the run and, at idle, the screens' preloading. The ref
// survives strict mode's second effect pass, so they go out once; the offer is used only while App
// is still shown.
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
      void checkForUpdate().then((offer) => {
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

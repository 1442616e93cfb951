import { useEffect, useRef } from 'react';
import { warmUp } from './warmUp';

// Once Home has drawn, readies the screens and the PDF toolkit at idle, so that each first click
// and the first PDF cost what later ones do. The ref keeps strict mode's second effect pass from starting it twice.
export function useWarmUp(): void {
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    warmUp().catch((error: unknown) => console.warn('[warm-up] a module did not load:', error));
  }, []);
}

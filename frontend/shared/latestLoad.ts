import { useRef } from 'react';

// Overlapping loads (quick page or week steps, a reload while one runs): only the answer of the load
// started last may land. `begin()` marks a new load and returns the check that it is still the last.
export interface LatestLoad {
  begin(): () => boolean;
}

export function createLatestLoad(): LatestLoad {
  let generation = 0;
  return {
    begin() {
      const mine = ++generation;
      return () => mine === generation;
    },
  };
}

export function useLatestLoad(): LatestLoad {
  const load = useRef<LatestLoad | null>(null);
  if (load.current === null) load.current = createLatestLoad();
  return load.current;
}

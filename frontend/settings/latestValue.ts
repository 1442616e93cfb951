import { useSyncExternalStore } from 'react';

// A value that changes faster than its holder should draw: only the components that read it with
// `useLatest` draw again when it changes.
export interface LatestValue<T> {
  get(): T;
  set(value: T): void;
  subscribe(listener: () => void): () => void;
}

export function latestValue<T>(initial: T): LatestValue<T> {
  let value = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => value,
    set: (next) => {
      value = next;
      for (const listener of listeners) listener();
    },
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

export function useLatest<T>(source: LatestValue<T>): T {
  return useSyncExternalStore(source.subscribe, source.get);
}

import { createElement, lazy, type ComponentType, type ReactElement } from 'react';

export interface LoadableScreen<P> {
  // Imports the screen's module; the page's module map imports it once, whoever asks first.
  load(): Promise<unknown>;
  // Whether the module is there, so that showing the screen now draws it at once.
  loaded(): boolean;
  Component: (props: P) => ReactElement;
}

// A screen whose module is imported when it is first shown, or before. React's lazy would wait a
// turn even for a module that is there already; the screen is then drawn from it directly.
export function loadableScreen<P extends object>(importScreen: () => Promise<ComponentType<P>>): LoadableScreen<P> {
  let ready: ComponentType<P> | undefined;
  const load = () =>
    importScreen().then((screen) => {
      ready = screen;
      return screen;
    });
  const Lazy = lazy(() => load().then((screen) => ({ default: screen })));
  // The lazy screen never shows: its module sets `ready` before React tries it again.
  const Component = (props: P) => createElement(ready ?? Lazy, props);
  return { load, loaded: () => ready !== undefined, Component };
}

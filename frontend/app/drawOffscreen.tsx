import type { ReactElement } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { FluentProvider } from '@fluentui/react-components';
import { whenIdle } from '../shared/whenIdle';
import { lightTheme } from './theme';

// Past this, a tree that keeps changing is taken down anyway.
const MAX_SETTLE_MS = 3000;

// Resolves after an idle period in which nothing under `host` changed.
async function untilQuiet(host: HTMLElement): Promise<void> {
  let changed = true;
  const observer = new MutationObserver(() => (changed = true));
  observer.observe(host, { subtree: true, childList: true, characterData: true, attributes: true });
  const start = performance.now();
  try {
    while (changed && performance.now() - start < MAX_SETTLE_MS) {
      changed = false;
      await whenIdle();
    }
  } finally {
    observer.disconnect();
  }
}

// Draws `element` into an element that is never put in the page, until it has drawn its data, then
// takes it down: its styles are made, its code has run and its first reads have been answered once.
export async function drawOffscreen(element: ReactElement): Promise<void> {
  const host = document.createElement('div');
  const root = createRoot(host);
  flushSync(() => root.render(<FluentProvider theme={lightTheme}>{element}</FluentProvider>));
  try {
    await untilQuiet(host);
  } finally {
    root.unmount();
  }
}

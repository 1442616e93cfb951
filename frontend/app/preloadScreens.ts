import { whenIdle } from '../shared/whenIdle';
import { screens } from './screens';
import { warmTextStyles } from './warmTextStyles';

// Imports the screens' modules one per idle period, Home's cards first, then readies the fonts
// they draw in, so that a first click waits for no download, parse, module set-up or font look-up;
// a click meanwhile waits for one piece at most. The document worker is left to the screens that
// make documents: a second script engine holding the toolkit would sit in memory from start-up on.
export async function preloadScreens(): Promise<void> {
  for (const screen of Object.values(screens)) {
    await whenIdle();
    try {
      await screen.load();
    } catch (error) {
      // The screen tries again when it is shown.
      console.warn('[preload] a screen module did not load:', error);
    }
  }
  await warmTextStyles();
  // Its module carries the toolkit's components, which start-up leaves out.
  const { warmToolkit } = await import('./warmToolkit');
  await warmToolkit();
}

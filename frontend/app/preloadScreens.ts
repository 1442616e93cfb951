import { loadTextTables } from '../i18n/setup';
import { whenIdle } from '../shared/whenIdle';
import { screens, topBar, updateDialog } from './screens';
import { warmTextStyles } from './warmTextStyles';

// What start-up leaves out, one piece per idle period: the bar over the screens, the screens'
// modules, Home's cards first, the other languages' texts and the update dialog; then it readies
// the fonts they draw in, so that a first click or switch waits for no download, parse, module
// set-up or font look-up; a click meanwhile waits for one piece at most. The document worker is
// left to the screens that make documents: a second script engine holding the toolkit would sit in
// memory from start-up on.
const pieces: (() => Promise<unknown>)[] = [
  topBar.load,
  ...Object.values(screens).map((screen) => screen.load),
  loadTextTables,
  updateDialog.load,
];

export async function preloadScreens(): Promise<void> {
  for (const load of pieces) {
    await whenIdle();
    try {
      await load();
    } catch (error) {
      // The piece is loaded again when it is first needed.
      console.warn('[preload] a module did not load:', error);
    }
  }
  await warmTextStyles();
  // Its module carries the toolkit's components, which start-up leaves out.
  const { warmToolkit } = await import('./warmToolkit');
  await warmToolkit();
}

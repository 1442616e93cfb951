import { whenIdle } from '../shared/whenIdle';
import { screens } from './screens';
import { warmTextStyles } from './warmTextStyles';

// Imports the screens' modules one per idle period, Home's cards first, then readies the fonts
// they draw in, then the document worker, so that a first click or document waits for no download,
// parse, module set-up or font look-up; a click meanwhile waits for one piece at most.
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
  await whenIdle();
  try {
    const { prepareDocuments } = await import('../documents/documentPdf');
    await prepareDocuments();
  } catch (error) {
    console.warn('[preload] the documents are not readied:', error);
  }
}

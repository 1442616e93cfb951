// The patient-history PDF made in the window's page, as the Export PDF button makes it when it
// finds none made ahead.
import { inWindow } from './data-paths.mjs';
import { historyPdfs } from './page-tasks.mjs';
import { makeFolders } from './window.mjs';

export async function measureHistoryPdf(tools, recorder, sizes, env) {
  const folders = await makeFolders();
  try {
    return await inWindow(tools, recorder, folders, env, 'history-pdf', historyPdfs,
      { counts: [20, 40, 200], rounds: sizes.historyRounds });
  } finally {
    await folders.remove();
  }
}

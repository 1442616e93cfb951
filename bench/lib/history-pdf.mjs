// The patient-history PDF made in the window's page, as the Export PDF button makes it.
import { inWindow } from './data-paths.mjs';
import { historyPdfs } from './page-tasks.mjs';
import { makeFolders } from './window.mjs';

export async function measureHistoryPdf(tools, recorder, sizes, env) {
  const folders = await makeFolders();
  try {
    return await inWindow(tools, recorder, folders, env, 'history-pdf', historyPdfs,
      { counts: [20, 200], rounds: sizes.historyRounds });
  } finally {
    await folders.remove();
  }
}

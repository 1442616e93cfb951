// The whole-database backup export in the window on a practice's database: the process tree's
// peak memory from the click until the file is complete in the download folder, over the tree's
// memory at rest on the Settings screen just before, beside the size of the file.
import { readFile, readdir, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { peakUntil, restingPss } from './memory.mjs';
import { exportThroughSettings, pageScript } from './page-tasks.mjs';
import { withPractice } from './screens.mjs';
import { Window, writeScript } from './window.mjs';

// The page rests this long after "bench_ready"; the idle memory is read in its second half.
const IDLE_MS = 3000;

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// The backup in the download folder once it is there: the shell moves it in complete.
async function savedBackup(dir) {
  const name = (await readdir(dir).catch(() => [])).find((file) => /^velmorast-backup-.*\.json$/.test(file));
  return name && join(dir, name);
}

export function measureExportMemory(tools, recorder, { practice }, env) {
  return withPractice(tools, recorder, practice, env, async (folders) => {
    const script = await writeScript(folders, 'export.js',
      pageScript(exportThroughSettings, { idleMs: IDLE_MS }));
    const window = Window.open({ exe: tools.window, knobs: tools.knobs, recorder, folders, env, script });
    try {
      await window.event(recorder, (e) => e.eventName === 'bench_ready', 120000);
      await pause(IDLE_MS / 2);
      const idlePssMib = await restingPss(window.child.pid, IDLE_MS / 4);
      const { found: file, peakMib: peak } = await peakUntil(window.child.pid, () => savedBackup(join(folders.home, 'Downloads')),
        'backup in the download folder', 600000);
      const answer = JSON.parse((await window.event(recorder, (e) => e.eventName === 'bench_result', 60000)).props.answer);
      if (!answer.ok) throw new Error(`the export failed in the page: ${answer.error}`);
      const { data } = JSON.parse(await readFile(file, 'utf8'));
      const rows = { patients: data.patients.length, visits: data.visits.length, encounters: data.encounters.length };
      if (JSON.stringify(rows) !== JSON.stringify(practice)) throw new Error(`the backup holds ${JSON.stringify(rows)}`);
      return { idlePssMib, peakPssMib: peak, overIdleMib: peak - idlePssMib, fileMib: (await stat(file)).size / 2 ** 20,
        offeredMs: answer.offeredMs };
    } finally {
      await window.close(tools.xWindow);
    }
  });
}

export function exportFigure({ overIdleMib, fileMib }, practiceSize) {
  return { name: `backup export, ${practiceSize}: peak memory over idle (PSS, tree)`, value: overIdleMib, unit: 'MiB',
    reference: "the backup file's size", referenceValue: fileMib };
}

// The first of everything after a cold start on a practice's database: each Home card's first
// click in a fresh window (Home left alone first, as the day's first look at it), the history
// PDF's first export beside the second, both from the click to the complete file in the download
// folder, and the memory of the process tree once Home has been left alone as long.
import { readFile, readdir, rm, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { inWindow } from './data-paths.mjs';
import { treePss } from './memory.mjs';
import { historyPdfClicks, screenTimes } from './page-tasks.mjs';
import { withPractice } from './screens.mjs';
import { Window } from './window.mjs';

const IDLE_MS = 3000;
const CARDS = ['new-visit', 'schedule', 'past-visits', 'patients', 'settings', 'about'];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The complete files of the download folder once there are `count`, oldest first, as
// [{ name, completeAt }] (the time of their last write, ms since the epoch).
async function downloadedFiles(dir, count, timeoutMs = 30000) {
  const start = Date.now();
  for (;;) {
    const names = (await readdir(dir).catch(() => [])).filter((name) => name.endsWith('.pdf'));
    const complete = [];
    for (const name of names) {
      const bytes = await readFile(join(dir, name));
      if (bytes.subarray(-8).toString('latin1').includes('%%EOF'))
        complete.push({ name, completeAt: (await stat(join(dir, name))).mtimeMs });
    }
    if (complete.length >= count) return complete.sort((a, b) => a.completeAt - b.completeAt);
    if (Date.now() - start > timeoutMs) throw new Error(`${complete.length} of ${count} downloads complete after ${timeoutMs} ms`);
    await new Promise((done) => setTimeout(done, 10));
  }
}

async function historyExports(tools, recorder, folders, env) {
  const downloads = join(folders.home, 'Downloads');
  await rm(downloads, { recursive: true, force: true });
  /** @type {{ name: string, completeAt: number }[]} */
  let files = [];
  const { clickedAt, offeredAt } = await inWindow(tools, recorder, folders, env, 'history-clicks', historyPdfClicks,
    { idleMs: IDLE_MS, clicks: 2, timeoutMs: 30000 },
    async (answer) => (files = await downloadedFiles(downloads, answer.clickedAt.length)));
  return files.map((file, i) => ({ ms: file.completeAt - clickedAt[i], offeredMs: offeredAt[i] - clickedAt[i] }));
}

async function pssAfterIdleHome(tools, recorder, folders, env) {
  const window = Window.open({ exe: tools.window, knobs: tools.knobs, recorder, folders, env });
  try {
    await window.event(recorder, (e) => e.eventName === 'screen_view');
    await new Promise((done) => setTimeout(done, IDLE_MS + 2000));
    return treePss(window.child.pid).totalMib;
  } finally {
    await window.close(tools.xWindow);
  }
}

// rounds: cold starts per figure; practice: { patients, visits, encounters }.
export function measureFirstUse(tools, recorder, { practice, firstUseRounds: rounds }, env) {
  return withPractice(tools, recorder, practice, env, async (folders) => {
    /** @type {Record<string, (number | null)[]>} */
    const clicks = Object.fromEntries(CARDS.map((id) => [id, []]));
    /** @type {{ first: { ms: number, offeredMs: number }[], second: { ms: number, offeredMs: number }[] }} */
    const pdfs = { first: [], second: [] };
    /** @type {number[]} */
    const pss = [];
    for (let round = 0; round < rounds; round++) {
      for (const id of CARDS) {
        const { times } = await inWindow(tools, recorder, folders, env, `first-${id}`, screenTimes,
          { rounds: 1, timeoutMs: 10000, only: id, idleMs: IDLE_MS });
        clicks[id].push(times[`${id} card`][0]);
      }
      const [first, second] = await historyExports(tools, recorder, folders, env);
      pdfs.first.push(first);
      pdfs.second.push(second);
      pss.push(await pssAfterIdleHome(tools, recorder, folders, env));
    }
    const drawn = (times) => (times.includes(null) ? null : median(times));
    return {
      firstClickMs: Object.fromEntries(Object.entries(clicks).map(([id, times]) => [id, drawn(times)])),
      firstPdfMs: median(pdfs.first.map((pdf) => pdf.ms)), secondPdfMs: median(pdfs.second.map((pdf) => pdf.ms)), idleHomePssMib: median(pss),
      raw: { clicks, pdfs, pss },
    };
  });
}

// warm: the screens' medians (`${id} card` → ms); homePssMib: the tree's memory 2 s after Home.
export function firstUseFigures({ firstClickMs, firstPdfMs, secondPdfMs, idleHomePssMib }, warm, homePssMib) {
  return [
    ...Object.entries(firstClickMs).filter(([id, ms]) => ms !== null && warm[`${id} card`] != null).map(([id, ms]) => ({
      name: `first click after a cold start, ${id} card, Home idle ${IDLE_MS / 1000} s`, value: ms, unit: 'ms',
      reference: 'same click warm', referenceValue: warm[`${id} card`] })),
    { name: 'first history PDF after a cold start, click → file in Downloads', value: firstPdfMs, unit: 'ms',
      reference: 'the second one', referenceValue: secondPdfMs },
    { name: `memory after Home left idle ${(IDLE_MS + 2000) / 1000} s (PSS, tree)`, value: idleHomePssMib, unit: 'MiB',
      reference: '2 s after Home', referenceValue: homePssMib },
  ];
}

// Documents at their limits, in the window, from the summary's "Download PDF": an encounter whose
// note is 1 MB, from the click to the complete file in the download folder, with the process
// tree's peak memory meanwhile over its memory at rest on the summary just before; and the memory
// that repeated save-and-PDF rounds keep, as the growth of the memory the collector leaves.
import { readFile, readdir, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { peakUntil, restingPss, treePss } from './memory.mjs';
import { savedEncounterPdfs, pageScript } from './page-tasks.mjs';
import { Window, makeFolders, writeScript } from './window.mjs';

const IDLE_MS = 3000;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Runs `use(window, folders)` with a window whose page runs savedEncounterPdfs with `args`, and
// answers the page's result with what `use` answered.
async function withWindow(tools, recorder, env, args, use) {
  const folders = await makeFolders();
  try {
    const script = await writeScript(folders, 'documents.js', pageScript(savedEncounterPdfs, args));
    const window = Window.open({ exe: tools.window, knobs: tools.knobs, recorder, folders, env, script });
    try {
      const measured = await use(window, folders);
      const answer = JSON.parse((await window.event(recorder, (e) => e.eventName === 'bench_result', args.timeoutMs)).props.answer);
      if (!answer.ok) throw new Error(`the documents failed in the page: ${answer.error}`);
      return { ...answer, ...measured };
    } finally {
      await window.close(tools.xWindow);
    }
  } finally {
    await folders.remove();
  }
}

// The complete PDF in the download folder, once there is one.
async function completePdf(dir) {
  for (const name of await readdir(dir).catch(() => [])) {
    if (!name.endsWith('.pdf')) continue;
    const bytes = await readFile(join(dir, name));
    if (bytes.subarray(-8).toString('latin1').includes('%%EOF')) return { path: join(dir, name), size: bytes.length };
  }
  return undefined;
}

export async function measureLargeNote(tools, recorder, noteBytes, env) {
  const timeoutMs = 600000;
  const result = await withWindow(tools, recorder, env, { noteBytes, idleMs: IDLE_MS, timeoutMs }, async (window, folders) => {
    await window.event(recorder, (e) => e.eventName === 'bench_ready', 300000);
    await pause(IDLE_MS / 2);
    const idlePssMib = await restingPss(window.child.pid, IDLE_MS / 4);
    const { found: file, peakMib: peak } = await peakUntil(window.child.pid, () => completePdf(join(folders.home, 'Downloads')),
      'PDF in the download folder', timeoutMs);
    const completeAt = (await stat(file.path)).mtimeMs;
    // What the tree still holds once the document is made and the page has rested again.
    await pause(IDLE_MS);
    const afterPssMib = await restingPss(window.child.pid, IDLE_MS / 4);
    return { idlePssMib, peakPssMib: peak, overIdleMib: peak - idlePssMib, afterMib: afterPssMib - idlePssMib,
      completeAt, pdfBytes: file.size };
  });
  const [click] = result.clicks;
  return { noteBytes, ms: result.completeAt - click.clickedAt, gapMs: click.gapMs, idlePssMib: result.idlePssMib,
    overIdleMib: result.overIdleMib, afterMib: result.afterMib, pdfBytes: result.pdfBytes };
}

// The memory the collector leaves between the rounds `from` and `to`: their lowest tenth.
function floorMib(values, from, to) {
  const part = values.slice(from, to).sort((a, b) => a - b);
  return part[Math.floor(part.length / 10)];
}

// What the rounds keep, per round: the tree's memory swings by a hundred MiB as the engine collects,
// so its floor in the second fifth of the rounds (the caches filled in the first) is set against
// its floor in the last fifth.
function keptPerRound(values) {
  const fifth = Math.floor(values.length / 5);
  return (floorMib(values, 4 * fifth, values.length) - floorMib(values, fifth, 2 * fifth)) / (3 * fifth);
}

// The tree's memory after each round.
export async function measureSaveRounds(tools, recorder, rounds, env) {
  const { pssMib, clicks, pdfBytes } = await withWindow(tools, recorder, env, { rounds, timeoutMs: 60000 },
    async (window, folders) => {
      const pssMib = [];
      for (let round = 0; round < rounds; round++) {
        await window.event(recorder, (e) => e.eventName === 'bench_round' && e.props.round === String(round), 60000);
        pssMib.push(treePss(window.child.pid).totalMib);
      }
      return { pssMib, pdfBytes: (await completePdf(join(folders.home, 'Downloads')))?.size ?? NaN };
    });
  return { rounds, kibPerRound: keptPerRound(pssMib) * 1024, offeredMs: median(clicks.map((click) => click.offeredMs)),
    pdfBytes, firstMib: pssMib[0], lastMib: pssMib.at(-1), pssMib };
}

export function largeDocumentFigures({ note, saveRounds }) {
  const mib = (note.noteBytes / 2 ** 20).toFixed(0);
  return [
    { name: `encounter PDF, ${mib} MB note, click → file in Downloads (${Math.round(note.pdfBytes / 1024)} KiB)`,
      value: note.ms, unit: 'ms', reference: 'one-line note, click → download offered', referenceValue: saveRounds.offeredMs },
    { name: `encounter PDF, ${mib} MB note, longest frame gap meanwhile`, value: note.gapMs, unit: 'ms',
      reference: 'goal', referenceValue: 50 },
    { name: `encounter PDF, ${mib} MB note, peak memory over idle (PSS, tree)`, value: note.overIdleMib, unit: 'MiB',
      reference: 'goal', referenceValue: 500 },
    { name: `encounter PDF, ${mib} MB note, memory kept ${IDLE_MS / 1000} s after (PSS, tree, over idle)`,
      value: note.afterMib, unit: 'MiB', reference: 'peak over idle', referenceValue: note.overIdleMib },
    { name: `save and PDF, ${saveRounds.rounds} rounds: memory kept per round (PSS, tree)`, value: saveRounds.kibPerRound,
      unit: 'KiB', reference: "the round's PDF", referenceValue: saveRounds.pdfBytes / 1024 },
  ];
}

// The documents as the doctor waits for them, in the window, on a database of 2,000 patients: the
// first and a later history PDF of a patient with 40 encounters, and the first and a later PDF of
// an encounter just saved, each from the click to the complete file in the download folder, with
// the time until the pressed button was drawn busy and the longest frame gap meanwhile.
import { readFile, readdir, rm, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { inWindow } from './data-paths.mjs';
import { clinicSettings } from './encounter-pdf.mjs';
import { addDocumentPatient, documentClicks } from './page-tasks.mjs';
import { withPractice } from './screens.mjs';

export const DOCUMENT_PRACTICE = { patients: 2000, visits: 2000, encounters: 2000 };
const HISTORY_ENCOUNTERS = 40;
const IDLE_MS = 3000;
const SEEN_MS = 1000;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The complete files of the download folder once there are `count`, oldest first, as
// [{ name, completeAt }] (the time of their last write, ms since the epoch).
export async function downloadedFiles(dir, count, timeoutMs = 30000) {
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

// One fresh window's clicks: name → { ms, busyMs, gapMs }.
async function oneRun(tools, recorder, folders, env) {
  const downloads = join(folders.home, 'Downloads');
  await rm(downloads, { recursive: true, force: true });
  let files = [];
  const { clicks } = await inWindow(tools, recorder, folders, env, 'document-clicks', documentClicks,
    { idleMs: IDLE_MS, seenMs: SEEN_MS, timeoutMs: 60000 }, async (answer) => (files = await downloadedFiles(downloads, answer.clicks.length)));
  return Object.fromEntries(clicks.map((click, i) =>
    [click.name, { ms: files[i].completeAt - click.clickedAt, offerMs: click.offeredAt - click.clickedAt, busyMs: click.busyMs, gapMs: click.gapMs }]));
}

export function measureDocumentClicks(tools, recorder, { documentRounds: rounds }, env) {
  return withPractice(tools, recorder, DOCUMENT_PRACTICE, env, async (folders) => {
    await inWindow(tools, recorder, folders, env, 'document-patient', addDocumentPatient,
      { encounters: HISTORY_ENCOUNTERS, clinic: clinicSettings() });
    const runs = [];
    for (let round = 0; round < rounds; round++) runs.push(await oneRun(tools, recorder, folders, env));
    const summary = Object.fromEntries(Object.keys(runs[0]).map((name) => [name, {
      ms: median(runs.map((run) => run[name].ms)),
      busyMs: median(runs.map((run) => run[name].busyMs ?? Infinity)),
      gapMs: median(runs.map((run) => run[name].gapMs)),
    }]));
    return { ...summary, raw: runs };
  });
}

// Each first document beside the later one of the same window; a later one beside its goal.
const DOCUMENTS = {
  'first history': [`first history PDF of the run (${HISTORY_ENCOUNTERS} encounters)`, 'the later one', 'later history'],
  'later history': ['the same history PDF again', 'goal', 200],
  'first encounter': ['first encounter PDF of the run (summary)', 'the later one', 'later encounter'],
  'later encounter': ['the same encounter PDF again', 'goal', 150],
};

export function documentClickFigures(clicks) {
  return Object.entries(DOCUMENTS).flatMap(([name, [text, reference, against]]) => [
    { name: `${text}, click → file in Downloads`, value: clicks[name].ms, unit: 'ms', reference,
      referenceValue: typeof against === 'number' ? against : clicks[against].ms },
    { name: `${text}, longest frame gap meanwhile`, value: clicks[name].gapMs, unit: 'ms',
      reference: 'goal', referenceValue: 50 },
    { name: `${text}, click → button drawn busy (or the file offered)`, value: clicks[name].busyMs, unit: 'ms',
      reference: 'one frame', referenceValue: 1000 / 60 },
  ]);
}

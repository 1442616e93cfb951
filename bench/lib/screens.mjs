// Every screen's answer to a click, on a ten-year practice's database against a small one (just
// enough for a second page and a patient to open): from the click on a Home card (and on a page
// step, a week step, an opened patient) to the first frame that shows the data, in the window.
import { join } from 'node:path';
import { inWindow } from './data-paths.mjs';
import { tool } from './native.mjs';
import { nothingMore, screenTimes } from './page-tasks.mjs';
import { makeFolders } from './window.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// name → median ms over the rounds, or null when a round did not draw it.
function summary(times) {
  return Object.fromEntries(Object.entries(times).map(([name, ms]) => [name, ms.includes(null) ? null : median(ms)]));
}

export const SMALL_PRACTICE = { patients: 30, visits: 300, encounters: 40 };

// Runs use(folders) with a window's folders whose database holds `practice`: { patients, visits,
// encounters }; env: WebKit settings for the window.
export async function withPractice(tools, recorder, practice, env, use) {
  const folders = await makeFolders();
  const db = join(folders.config, 'com.maelwick.dorvel', 'patients.db');
  try {
    await inWindow(tools, recorder, folders, env, 'create', nothingMore, {});
    await tool(tools.data, ['practice', db, String(practice.patients), String(practice.visits), String(practice.encounters)]);
    return await use(folders);
  } finally {
    await folders.remove();
  }
}

const screensOn = (tools, recorder, practice, rounds, env) => withPractice(tools, recorder, practice, env, async (folders) =>
  (await inWindow(tools, recorder, folders, env, 'screens', screenTimes, { rounds, timeoutMs: 10000 })).times);

export async function measureScreens(tools, recorder, { practice, screenRounds }, env) {
  const small = await screensOn(tools, recorder, SMALL_PRACTICE, screenRounds, env);
  const full = await screensOn(tools, recorder, practice, screenRounds, env);
  return { small: summary(small), practice: summary(full), raw: { small, practice: full } };
}

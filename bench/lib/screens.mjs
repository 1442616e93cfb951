// Every screen's answer to a click, on a ten-year practice's database against an empty one: from
// the click on a Home card (and on a page step, a week step, an opened patient) to the first frame
// that shows the data, in the window.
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

// practice: { patients, visits, encounters }; env: WebKit settings for the window.
export async function measureScreens(tools, recorder, { practice, screenRounds }, env) {
  const folders = await makeFolders();
  const db = join(folders.config, 'com.maelwick.dorvel', 'patients.db');
  const args = { rounds: screenRounds, timeoutMs: 10000 };
  try {
    await inWindow(tools, recorder, folders, env, 'create', nothingMore, {});
    const empty = await inWindow(tools, recorder, folders, env, 'screens-empty', screenTimes, args);
    await tool(tools.data, ['practice', db, String(practice.patients), String(practice.visits), String(practice.encounters)]);
    const full = await inWindow(tools, recorder, folders, env, 'screens-practice', screenTimes, args);
    return { empty: summary(empty.times), practice: summary(full.times), raw: { empty: empty.times, practice: full.times } };
  } finally {
    await folders.remove();
  }
}

// The first of everything after a cold start on a practice's database: each Home card's first
// click in a fresh window (Home left alone first, as the day's first look at it), and the memory
// of the process tree once Home has been left alone as long.
import { inWindow } from './data-paths.mjs';
import { treePss } from './memory.mjs';
import { screenTimes } from './page-tasks.mjs';
import { withPractice } from './screens.mjs';
import { Window } from './window.mjs';

const IDLE_MS = 3000;
const CARDS = ['new-visit', 'schedule', 'past-visits', 'patients', 'settings', 'about'];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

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
    /** @type {number[]} */
    const pss = [];
    for (let round = 0; round < rounds; round++) {
      for (const id of CARDS) {
        const { times } = await inWindow(tools, recorder, folders, env, `first-${id}`, screenTimes,
          { rounds: 1, timeoutMs: 10000, only: id, idleMs: IDLE_MS });
        clicks[id].push(times[`${id} card`][0]);
      }
      pss.push(await pssAfterIdleHome(tools, recorder, folders, env));
    }
    const drawn = (times) => (times.includes(null) ? null : median(times));
    return {
      firstClickMs: Object.fromEntries(Object.entries(clicks).map(([id, times]) => [id, drawn(times)])),
      idleHomePssMib: median(pss),
      raw: { clicks, pss },
    };
  });
}

// warm: the screens' medians (`${id} card` → ms); homePssMib: the tree's memory 2 s after Home.
export function firstUseFigures({ firstClickMs, idleHomePssMib }, warm, homePssMib) {
  return [
    ...Object.entries(firstClickMs).filter(([id, ms]) => ms !== null && warm[`${id} card`] != null).map(([id, ms]) => ({
      name: `first click after a cold start, ${id} card, Home idle ${IDLE_MS / 1000} s`, value: ms, unit: 'ms',
      reference: 'same click warm', referenceValue: warm[`${id} card`] })),
    { name: `memory after Home left idle ${(IDLE_MS + 2000) / 1000} s (PSS, tree)`, value: idleHomePssMib, unit: 'MiB',
      reference: '2 s after Home', referenceValue: homePssMib },
  ];
}

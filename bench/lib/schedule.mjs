// The schedule in the window's page: opening it on a week that holds 300 visits against the same
// week empty (every draw places the week's visits into 364 slot cells), and the patient look-up's
// search on a large register against the same statement in C++.
import { join } from 'node:path';
import { inWindow } from './data-paths.mjs';
import { tool } from './native.mjs';
import { makeFolders } from './window.mjs';

// Runs in the page: sent as source text, so it uses only its arguments. Opens the schedule from
// Home `rounds` times (after one opening not counted), each timed from the card's click until the screen's three reads (the week,
// the upcoming page and its count) have answered and two frames have been drawn after them; then
// books `visits` visits into distinct slots of the current week and does the same again.
export async function scheduleOpening(d, { visits, rounds }) {
  const frame = () => new Promise((done) => requestAnimationFrame(() => done(undefined)));
  const until = async (check) => {
    while (!check()) await new Promise((done) => setTimeout(done, 1));
  };
  const byText = (selector, text) => [...document.querySelectorAll(selector)].find((e) => e.textContent.includes(text));

  async function openOnce() {
    await until(() => byText('.fui-Card', 'Orari'));
    // The screen's reads, whichever way the bridge carries them: over the web process's link, or
    // as requests.
    let answered = 0;
    const wire = window.__dorvelWire;
    const wireCall = wire?.call;
    if (wire) {
      wire.call = function (token, command, headers, body) {
        const answer = wireCall.call(this, token, command, headers, body);
        if (command === 'plugin:sql|select') answer.then(() => answered++, () => answered++);
        return answer;
      };
    }
    const pageFetch = window.fetch;
    window.fetch = function (input, init) {
      const answer = pageFetch.call(this, input, init);
      if (String(input).includes('/__ipc/plugin%3Asql%7Cselect')) answer.then(() => answered++, () => answered++);
      return answer;
    };
    const start = performance.now();
    byText('.fui-Card', 'Orari').click();
    await until(() => answered >= 3 && document.querySelector('[data-testid="week-grid"]'));
    await new Promise((done) => setTimeout(done, 0));
    await frame();
    await frame();
    const ms = performance.now() - start;
    window.fetch = pageFetch;
    if (wire) wire.call = wireCall;
    const chips = document.querySelectorAll('[data-slot] button').length;
    byText('button', 'Ballina').click();
    return { ms, chips };
  }

  async function median() {
    const runs = [];
    for (let i = 0; i < rounds; i++) runs.push(await openOnce());
    const times = runs.map((run) => run.ms).sort((a, b) => a - b);
    return { ms: times[Math.floor(times.length / 2)], chips: runs[0].chips };
  }

  await d.data.initDatabase();
  // The first opening also loads and styles the screen's code for the first time.
  await openOnce();
  const empty = await median();

  const now = new Date();
  const monday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - ((now.getDay() + 6) % 7));
  const two = (n) => String(n).padStart(2, '0');
  for (let i = 0; i < visits; i++) {
    const day = new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + (i % 7));
    const { label } = d.schedule.daySlots[Math.floor(i / 7)];
    const scheduledAt = `${day.getFullYear()}-${two(day.getMonth() + 1)}-${two(day.getDate())}T${label}`;
    await d.data.scheduleVisit({ patientName: `Bench Visit ${i + 1}`, phone: '044000000', scheduledAt, patientId: null });
  }
  const full = await median();
  if (full.chips !== visits) throw new Error(`${full.chips} chips drawn for ${visits} visits`);
  if (empty.chips !== 0) throw new Error(`${empty.chips} chips drawn on the empty week`);
  return { emptyMs: empty.ms, fullMs: full.ms };
}

// Runs in the page: the look-up's search, `rounds` times, timed one by one.
export async function lookupSearch(d, { term, rounds }) {
  const times = [];
  let found = 0;
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    found = (await d.data.searchPatients(term)).length;
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return { lookupMs: times[Math.floor(times.length / 2)], found };
}

export async function measureSchedule(tools, recorder, sizes, env) {
  const folders = await makeFolders();
  const db = join(folders.config, 'com.maelwick.dorvel', 'patients.db');
  try {
    const opening = await inWindow(tools, recorder, folders, env, 'schedule-opening', scheduleOpening,
      { visits: 300, rounds: sizes.scheduleRounds });
    await tool(tools.data, ['seed', db, String(sizes.patients)]);
    // The reference brackets the page's run, so that a change of the machine's load hits both.
    const lookupArgs = ['lookup', db, sizes.search, String(sizes.queryRounds)];
    const before = await tool(tools.data, lookupArgs);
    const lookup = await inWindow(tools, recorder, folders, env, 'lookup', lookupSearch,
      { term: sizes.search, rounds: sizes.queryRounds });
    const after = await tool(tools.data, lookupArgs);
    if (lookup.found !== after.lookup_count)
      throw new Error(`the page found ${lookup.found} matches, SQLite ${after.lookup_count}`);
    return { opening, lookup, direct: { lookup_median_ms: (before.lookup_median_ms + after.lookup_median_ms) / 2 } };
  } finally {
    await folders.remove();
  }
}

export function scheduleFigures(schedule, sizes) {
  return [
    { name: 'schedule opened, week of 300 visits, until drawn (median)', value: schedule.opening.fullMs, unit: 'ms',
      reference: 'same week empty', referenceValue: schedule.opening.emptyMs },
    { name: `patient look-up "${sizes.search}" in ${sizes.patients.toLocaleString('en')} (median)`,
      value: schedule.lookup.lookupMs, unit: 'ms', reference: 'same statement in C++',
      referenceValue: schedule.direct.lookup_median_ms },
  ];
}

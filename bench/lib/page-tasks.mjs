// What the bench runs inside the window's page, through the test-mode front end's
// window.__dorvel. Each task is sent as its source text, so it may use only its arguments; the
// page script around it has already timed the database opening.

export async function nothingMore() {
  return {};
}

// `select 1` round trips, then a backup import of `rows` patients.
export async function roundTripsAndImport(d, { roundTrips, rows }) {
  const db = await d.sql.load('sqlite:bench.db');
  let start = performance.now();
  for (let i = 0; i < roundTrips; i++) await d.sql.select(db, 'select 1');
  const roundTripUs = ((performance.now() - start) * 1000) / roundTrips;

  const backup = { version: '1.0', exportedAt: new Date().toISOString(), app: 'velmorast-v2',
    data: { patients: rows, visits: [], encounters: [] } };
  start = performance.now();
  const result = await d.data.importAllData(backup);
  const importRowsPerS = rows.length / ((performance.now() - start) / 1000);
  if (result.cancelled) throw new Error('the import was cancelled');
  return { roundTripUs, importRowsPerS };
}

// The patient list's count and first page of a search, one after the other, `rounds` times.
export async function patientSearch(d, { search, rounds }) {
  const times = [];
  let count = 0;
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    count = await d.data.getPatientsCount(search);
    const page = await d.data.getPatientsPage(0, 20, search);
    times.push(performance.now() - start);
    if (page.length !== Math.min(20, count)) throw new Error(`a page of ${page.length} rows for ${count}`);
  }
  times.sort((a, b) => a - b);
  return { queryMs: times[Math.floor(times.length / 2)], count };
}

// The script the shell adds to the page. The moment the front end exposes window.__dorvel (before
// it draws anything), it starts the database opening itself and times it, counting the SQL calls
// the page sends meanwhile; once the page has loaded it runs `task` and reports both as the usage
// event "bench_result", which the recorder hears.
export function pageScript(task, args) {
  return `(() => {
  if (window.top !== window) return;
  const sqlCalls = [];
  const pageFetch = window.fetch;
  window.fetch = function (input, init) {
    if (String(input).includes('/__ipc/plugin%3Asql')) sqlCalls.push(performance.now());
    return pageFetch.call(this, input, init);
  };
  const loaded = new Promise((done) => window.addEventListener('load', done, { once: true }));
  let exposed;
  Object.defineProperty(window, '__dorvel', { configurable: true, get: () => exposed, set: (d) => {
    exposed = d;
    const start = performance.now();
    const opened = d.data.initDatabase().then(() => {
      window.fetch = pageFetch;
      return { openingMs: performance.now() - start, openingCalls: sqlCalls.filter((t) => t >= start).length };
    });
    Promise.all([opened, loaded])
      .then(([opening]) => (${task.toString()})(d, ${JSON.stringify(args)}).then((result) => ({ ok: true, ...opening, ...result })))
      .catch((error) => ({ ok: false, error: String(error) }))
      .then((answer) => d.invoke('plugin:aptabase|track_event',
        { name: 'bench_result', props: { answer: JSON.stringify(answer) } }));
  } });
})();
`;
}

// Start-up to the first usage event, and the process tree's memory once Home has drawn, for the
// test-mode front end against a bare page in the same shell, under the shell's drawing choice or
// another WebKit setting.
import { treePss } from './memory.mjs';
import { Window, makeFolders, writeScript } from './window.mjs';

// The page's own events: the bench's report of the spans is not one of them.
const fromPage = (e) => e.eventName !== SPANS_EVENT;

// Which event ends a start and which one says the page has drawn, per page.
const PAGES = {
  home: { exe: 'window', started: fromPage, drawn: (e) => e.eventName === 'screen_view' },
  bare: { exe: 'bare', started: (e) => e.eventName === 'bare_page', drawn: (e) => e.eventName === 'bare_page' },
};

// "WebKit's default policy" is WebKit's own drawing whatever the shell chose: its acceleration
// policy, and its DMA-BUF renderer, which the shell leaves alone when the environment names it.
export const SETTINGS = {
  "shell's choice": {},
  "WebKit's default policy": { DORVEL_BENCH_HW_POLICY: 'webkit-default', WEBKIT_DISABLE_DMABUF_RENDERER: '0' },
  'DMA-BUF renderer off': { WEBKIT_DISABLE_DMABUF_RENDERER: '1' },
  'compositing off': { WEBKIT_DISABLE_COMPOSITING_MODE: '1' },
  'acceleration policy never': { DORVEL_BENCH_HW_POLICY: 'never' },
  'cache model document-viewer': { DORVEL_BENCH_CACHE_MODEL: 'document-viewer' },
  'all four': { WEBKIT_DISABLE_DMABUF_RENDERER: '1', WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    DORVEL_BENCH_HW_POLICY: 'never', DORVEL_BENCH_CACHE_MODEL: 'document-viewer' },
};

// No event says the page has settled (with WebKit's defaults the web process keeps growing for a
// while after Home has drawn), so memory is read at this fixed time after the page's event.
const SETTLE_MS = 2000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const SPANS_EVENT = 'bench_start_spans';

// Added to Home's page: once the page has marked Home's first render committed (the marks of
// frontend/app/startMarks.ts) and has loaded, it reports the start's steps in ms since the
// navigation began, with that start's clock time, so the bench can place them after exec. The
// engine times no request of the application's scheme, so the entry's own fetch is not among them:
// the entry is fetched, parsed and run after the document has been parsed.
const SPANS_SCRIPT = `(() => {
  if (window.top !== window) return;
  const committed = new Promise((done) => {
    const seen = () => performance.getEntriesByName('dorvel:home-committed', 'mark').length > 0;
    if (seen()) return done(undefined);
    const observer = new PerformanceObserver(() => seen() && (observer.disconnect(), done(undefined)));
    observer.observe({ type: 'mark' });
  });
  const loaded = new Promise((done) => window.addEventListener('load', done, { once: true }));
  Promise.all([committed, loaded]).then(() => {
    const mark = (name) => performance.getEntriesByName(name, 'mark')[0].startTime;
    const spans = { timeOrigin: performance.timeOrigin, documentParsed: performance.getEntriesByType('navigation')[0].domInteractive,
      entryEvaluated: mark('dorvel:entry-evaluated'), homeCommitted: mark('dorvel:home-committed') };
    return window.__dorvel.invoke('plugin:aptabase|track_event', { name: '${SPANS_EVENT}', props: { spans: JSON.stringify(spans) } });
  });
})();
`;

// The steps of Home's start, in ms: exec to the navigation, the navigation to the document parsed,
// from there to the entry's modules run, and on to Home's first render committed.
function startSpans(event, execAt) {
  const spans = JSON.parse(event.props.spans);
  return { navigationMs: spans.timeOrigin - execAt, documentParsedMs: spans.documentParsed,
    parseAndRunMs: spans.entryEvaluated - spans.documentParsed, firstRenderMs: spans.homeCommitted - spans.entryEvaluated };
}

// One start: milliseconds from exec to the shell's own time stamp of the first event, PSS once the
// page has settled, and for Home the steps of its start.
async function oneStart(tools, recorder, page, folders, env) {
  const script = page === 'home' ? await writeScript(folders, 'start-spans.js', SPANS_SCRIPT) : undefined;
  const window = Window.open({ exe: tools[PAGES[page].exe], knobs: tools.knobs, recorder, folders, env, script });
  try {
    const first = await window.event(recorder, PAGES[page].started);
    await window.event(recorder, PAGES[page].drawn);
    const spans = script ? startSpans(await window.event(recorder, (e) => e.eventName === SPANS_EVENT), window.execAt) : null;
    await new Promise((done) => setTimeout(done, SETTLE_MS));
    const memory = treePss(window.child.pid);
    return { startMs: Date.parse(first.timestamp) - window.execAt, memory, spans };
  } finally {
    await window.close(tools.xWindow);
  }
}

// runs starts of each page, alternating; the first start of each page (it makes the database
// and fills the caches) is not counted when warm is set.
export async function measureStarts(tools, recorder, env, runs, warm) {
  const folders = { home: await makeFolders(), bare: await makeFolders() };
  const samples = { home: [], bare: [] };
  try {
    if (warm) for (const page of ['home', 'bare']) await oneStart(tools, recorder, page, folders[page], env);
    for (let i = 0; i < runs; i++)
      for (const page of ['home', 'bare']) samples[page].push(await oneStart(tools, recorder, page, folders[page], env));
  } finally {
    await folders.home.remove();
    await folders.bare.remove();
  }
  const spanMedian = (page, name) => (samples[page][0].spans ? median(samples[page].map((s) => s.spans[name])) : null);
  const summary = (page) => ({
    startMs: median(samples[page].map((s) => s.startMs)),
    pssMib: median(samples[page].map((s) => s.memory.totalMib)),
    parseAndRunMs: spanMedian(page, 'parseAndRunMs'),
    firstRenderMs: spanMedian(page, 'firstRenderMs'),
    processes: samples[page].at(-1).memory.processes,
    samples: samples[page].map((s) => ({ startMs: s.startMs, pssMib: s.memory.totalMib, spans: s.spans })),
  });
  return { home: summary('home'), bare: summary('bare') };
}

// Start-up to the first usage event, and the process tree's memory once Home has drawn, for the
// test-mode front end against a bare page in the same shell, under the shell's drawing choice or
// another WebKit setting.
import { treePss } from './memory.mjs';
import { Window, makeFolders } from './window.mjs';

// Which event ends a start and which one says the page has drawn, per page.
const PAGES = {
  home: { exe: 'window', started: () => true, drawn: (e) => e.eventName === 'screen_view' },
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

// One start: milliseconds from exec to the shell's own time stamp of the first event, and PSS
// once the page has settled.
async function oneStart(tools, recorder, page, folders, env) {
  const window = Window.open({ exe: tools[PAGES[page].exe], knobs: tools.knobs, recorder, folders, env });
  try {
    const first = await window.event(recorder, PAGES[page].started);
    await window.event(recorder, PAGES[page].drawn);
    await new Promise((done) => setTimeout(done, SETTLE_MS));
    const memory = treePss(window.child.pid);
    return { startMs: Date.parse(first.timestamp) - window.execAt, memory };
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
  const summary = (page) => ({
    startMs: median(samples[page].map((s) => s.startMs)),
    pssMib: median(samples[page].map((s) => s.memory.totalMib)),
    processes: samples[page].at(-1).memory.processes,
    samples: samples[page].map((s) => ({ startMs: s.startMs, pssMib: s.memory.totalMib })),
  });
  return { home: summary('home'), bare: summary('bare') };
}

// A key's cost in the window's forms beside a plain text field: real X key presses sent faster
// than the window takes them, into the encounter form's first note (empty, and holding 60 lines)
// and the Settings form's first field, and into a lone input on the bench's bare page. A key's
// cost is the span from the first key down to the last key's input, over the keys.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { pageScript } from './page-tasks.mjs';
import { Window, makeFolders, writeScript } from './window.mjs';

const run = promisify(execFile);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

export const TARGETS = ['encounter note, empty', 'encounter note, 60 lines', 'Settings first field', 'plain text field'];

// Runs in the page (sent as its source): focuses `field`, calls `announce()` (the bench then sends
// `count` keys), and answers once the field holds them all.
export async function timedBurst(field, count, announce) {
  field.focus();
  field.setSelectionRange(field.value.length, field.value.length);
  const start = field.value.length;
  let firstKey = 0;
  let lastInput = 0;
  const onKey = () => (firstKey ||= performance.now());
  let onInput = () => {};
  const taken = new Promise((done) => {
    onInput = () => {
      lastInput = performance.now();
      if (field.value.length >= start + count) done(undefined);
    };
  });
  window.addEventListener('input', onInput);
  window.addEventListener('keydown', onKey, { capture: true });
  let timer;
  const late = new Promise((_, fail) => (timer = setTimeout(() => fail(new Error(
    `the field took ${field.value.length - start} of ${count} keys in 60 s`)), 60000)));
  try {
    await announce();
    await Promise.race([taken, late]);
  } finally {
    clearTimeout(timer);
    window.removeEventListener('input', onInput);
    window.removeEventListener('keydown', onKey, { capture: true });
  }
  if (field.value.slice(start) !== 'x'.repeat(count)) throw new Error('the field holds other text than the keys sent');
  return (lastInput - firstKey) / count;
}

// The form's fields, reached as the doctor reaches them from Home, `rounds` times each after a
// first round of `warmCount` keys that is not counted (the page's first keys run its code cold).
export async function formKeys(d, { count, warmCount, rounds, lines }, { until, buttonNamed, timedBurst }) {
  const setValue = (element, value) => {
    const prototype = element instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(prototype, 'value')?.set?.call(element, value);
    element.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const card = async (title) => (await until(`the ${title} card`, () =>
    [...document.querySelectorAll('.fui-Card')].find((c) => c.textContent.includes(title)))).click();
  const home = async () => (await until('the Home button', () => buttonNamed('Ballina'))).click();
  const note = () => until('the first note', () =>
    document.querySelector('textarea[placeholder="Ankesa kryesore, historia e sëmundjes aktuale..."]'));
  const sentence = 'Kollë e thatë prej tri ditësh, pa temperaturë, me dhimbje të fytit gjatë natës. ';
  const longNote = Array.from({ length: lines }, (_, i) => `${i + 1}. ${sentence}`).join('\n');
  const times = {};
  let keys = warmCount;
  const announce = (target) => () =>
    d.invoke('plugin:aptabase|track_event', { name: 'bench_keys', props: { target, count: String(keys) } });
  const burst = async (target, field, before) => {
    setValue(field, before);
    await new Promise((done) => requestAnimationFrame(done));
    const ms = await timedBurst(field, keys, announce(target));
    if (keys === count) (times[target] ??= []).push(ms);
    setValue(field, '');
  };
  for (let round = -1; round < rounds; round++) {
    if (round === 0) keys = count;
    await card('Vizitë e Re');
    await burst('encounter note, empty', await note(), '');
    await burst('encounter note, 60 lines', await note(), longNote);
    await home();
    await card('Konfigurimet');
    await until('Save enabled', () => buttonNamed('Ruaj'));
    const first = await until('the first field', () => document.querySelector('input:not([type=file])'));
    await burst('Settings first field', first, '');
    await home();
  }
  return { times };
}

// The bare page's script: a lone input, then the same bursts, the first not counted; answers as
// "bench_result".
function plainScript(count, warmCount, rounds) {
  return `(() => {
  if (window.top !== window) return;
  const timedBurst = ${timedBurst.toString()};
  const send = (name, props) => window.__dorvelWire.call(window.__dorvelIpc.token, 'plugin:aptabase|track_event',
    undefined, JSON.stringify({ name, props }));
  window.addEventListener('load', async () => {
    const field = document.createElement('input');
    document.body.append(field);
    const times = [];
    try {
      for (let round = -1; round < ${rounds}; round++) {
        const keys = round < 0 ? ${warmCount} : ${count};
        field.value = '';
        const ms = await timedBurst(field, keys, () => send('bench_keys', { target: 'plain text field', count: String(keys) }));
        if (round >= 0) times.push(ms);
      }
      send('bench_result', { answer: JSON.stringify({ ok: true, times: { 'plain text field': times } }) });
    } catch (error) {
      send('bench_result', { answer: JSON.stringify({ ok: false, error: String(error) }) });
    }
  }, { once: true });
})();
`;
}

async function windowId() {
  const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', '^Dorvel$']);
  const [id] = stdout.split('\n').filter(Boolean);
  if (!id) throw new Error('no window titled Dorvel is shown');
  return id;
}

// Sends the keys each time the page asks, until it answers.
async function burstsIn(tools, recorder, window) {
  await run(tools.xWindow, ['wait', 'Dorvel', '30000'], { timeout: 40000 });
  let from = window.firstEvent;
  for (;;) {
    const event = await recorder.waitFor((e) => e.eventName === 'bench_keys' || e.eventName === 'bench_result', from, 300000);
    from = recorder.mark();
    if (event.eventName === 'bench_result') {
      const answer = JSON.parse(event.props.answer);
      if (!answer.ok) throw new Error(`the key bursts failed in the page: ${answer.error}`);
      return answer.times;
    }
    const id = await windowId();
    await run('xdotool', ['windowfocus', '--sync', id]);
    await run('xdotool', ['type', '--delay', '0', 'x'.repeat(Number(event.props.count))], { timeout: 120000 });
  }
}

async function burstsInWindow(tools, recorder, folders, env, exe, name, source) {
  const window = Window.open({ exe, knobs: tools.knobs, recorder, folders, env, script: await writeScript(folders, name, source) });
  try {
    return await burstsIn(tools, recorder, window);
  } finally {
    await window.close(tools.xWindow);
  }
}

// count: keys per burst; rounds: bursts per target, the forms' window and the bare page's taking
// turns, so that a change of the machine's load meets both. Answers ms per key, the median per target.
export async function measureKeyBursts(tools, recorder, { keyCount: count, keyRounds: rounds }, env) {
  const folders = await makeFolders();
  try {
    /** @type {Record<string, number[]>} */
    const times = Object.fromEntries(TARGETS.map((target) => [target, []]));
    const warmCount = Math.ceil(count / 3);
    const forms = pageScript(formKeys, { count, warmCount, rounds: 1, lines: 60 }, { timedBurst });
    for (let round = 0; round < rounds; round++) {
      const answers = [
        await burstsInWindow(tools, recorder, folders, env, tools.window, 'form-keys.js', forms),
        await burstsInWindow(tools, recorder, folders, env, tools.bare, 'plain-keys.js', plainScript(count, warmCount, 1)),
      ];
      for (const answer of answers) for (const [target, ms] of Object.entries(answer)) times[target].push(...ms);
    }
    return { msPerKey: Object.fromEntries(TARGETS.map((target) => [target, median(times[target])])), raw: times };
  } finally {
    await folders.remove();
  }
}

export function keyFigures({ msPerKey }, count) {
  const plain = msPerKey['plain text field'];
  return TARGETS.filter((target) => target !== 'plain text field').map((target) => ({
    name: `a key in a burst of ${count} X keys, ${target}`, value: msPerKey[target], unit: 'ms',
    reference: 'plain text field, bare page', referenceValue: plain }));
}

// Proportional set size of a process and all its descendants (the shell, WebKit's web and network
// processes): shared libraries are shared out between the processes instead of counted in each.
import { readdirSync, readFileSync } from 'node:fs';

function parentOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    // The command name may hold blanks and parentheses: the fields follow the last ")".
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  } catch {
    return undefined; // gone meanwhile
  }
}

function tree(root) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const parent = parentOf(name);
    if (parent === undefined) continue;
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
  }
  const all = [];
  const todo = [root];
  while (todo.length) {
    const pid = todo.pop();
    all.push(pid);
    todo.push(...(children.get(pid) ?? []));
  }
  return all;
}

function pssKib(pid) {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  return Number(/^Pss:\s+(\d+) kB$/m.exec(rollup)?.[1]);
}

// { totalMib, processes: [{ pid, name, pssMib }] }
export function treePss(root) {
  const processes = tree(root).map((pid) => ({
    pid,
    name: readFileSync(`/proc/${pid}/comm`, 'utf8').trim(),
    pssMib: pssKib(pid) / 1024,
  }));
  return { totalMib: processes.reduce((sum, p) => sum + p.pssMib, 0), processes };
}

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// The tree's median memory (MiB) over `ms`, read every `everyMs`.
export async function restingPss(root, ms, everyMs = 20) {
  const samples = [];
  for (let end = Date.now() + ms; Date.now() < end; await pause(everyMs)) samples.push(treePss(root).totalMib);
  return samples.sort((a, b) => a - b)[Math.floor(samples.length / 2)];
}

// Reads the tree's memory every `everyMs` until `found()` answers something: { found, peakMib }.
export async function peakUntil(root, found, what, timeoutMs, everyMs = 20) {
  let peakMib = 0;
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await found();
    if (value) return { found: value, peakMib };
    if (Date.now() > deadline) throw new Error(`no ${what} after ${timeoutMs} ms`);
    peakMib = Math.max(peakMib, treePss(root).totalMib);
    await pause(everyMs);
  }
}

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

// @ts-check
// Processes that a test starts as the leader of a process group of their own, so that it can end
// everything that came of them and know when none is left: WebKit's web and network processes
// outlive a killed application for a moment and go on writing into the run's folders.
import { spawn } from 'node:child_process';
import { readdir, readFile } from 'node:fs/promises';

/**
 * @param {string} command
 * @param {readonly string[]} args
 * @param {import('node:child_process').SpawnOptions} options
 * @returns {import('node:child_process').ChildProcess}
 */
export function spawnInGroup(command, args, options) {
  return spawn(command, args, { ...options, detached: true });
}

/**
 * Resolves once the child has ended and been reaped.
 * @param {import('node:child_process').ChildProcess} child
 * @returns {Promise<void>}
 */
export function exited(child) {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => child.once('exit', () => done()));
}

/**
 * The pids of the group's processes, zombies included.
 * @param {number} pgid
 * @returns {Promise<number[]>}
 */
export async function groupMembers(pgid) {
  const members = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await readFile(`/proc/${entry}/stat`, 'utf8').catch(() => '');
    // After the command name, which may hold spaces and parentheses: state, parent, group, …
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(fields[2]) === pgid) members.push(Number(entry));
  }
  return members;
}

/**
 * Waits until no process of the group is left but those in `keep`. Nothing signals the end of a
 * process one did not start, so the group is looked at again every 20 ms.
 * @param {number} pgid
 * @param {readonly number[]} [keep]
 * @param {number} [timeoutMs]
 */
export async function groupEnded(pgid, keep = [], timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const left = (await groupMembers(pgid)).filter((pid) => !keep.includes(pid));
    if (left.length === 0) return;
    if (Date.now() > deadline)
      throw new Error(`processes ${left.join(', ')} of group ${pgid} still run after ${timeoutMs} ms`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

/**
 * Kills every process of the child's group and waits until none is left, the child reaped.
 * @param {import('node:child_process').ChildProcess} child started by spawnInGroup
 */
export async function endGroup(child) {
  const pgid = /** @type {number} */ (child.pid);
  const leaderEnded = exited(child);
  // Only while its leader is unreaped is the group id sure to name this group and no later one.
  if (child.exitCode === null && child.signalCode === null) process.kill(-pgid, 'SIGKILL');
  await leaderEnded;
  await groupEnded(pgid);
}

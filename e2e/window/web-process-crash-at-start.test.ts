// A new web process that dies before it has told WebKit its process id, as one killed the moment
// it appears: WebKit's launcher gives up on the application then, and the shell starts it again in
// the same process instead, WebKit's old processes ended, back on Home. The same failure within a
// minute of that restart ends the application, so that it never restarts in a loop. Run as users
// start it: the restart would end a WebDriver session.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { afterAll, expect, it } from 'vitest';
import { visibleWindows } from './desktop';
import { startPlain, type PlainRun } from './plainWindow';
import { processesOf, upWebProcess } from './processes';
import { waitFor } from './wait';

let app: PlainRun | undefined;

afterAll(async () => {
  await app?.stop();
});

// What the kernel says in `path`, or nothing once the process or thread behind it has ended.
function procText(path: string): string {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return '';
  }
}

// Kills the first web process of `parent` other than `besides` the moment it is seen. The look
// does not yield to the event loop: a yield would give the process time to tell its id.
function killNextWebProcess(parent: number, besides: number, timeoutMs = 30000): number {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    for (const task of readdirSync(`/proc/${parent}/task`)) {
      for (const pid of procText(`/proc/${parent}/task/${task}/children`).split(' ').filter(Boolean).map(Number)) {
        if (pid === besides || procText(`/proc/${pid}/comm`).trim() !== 'WebKitWebProces') continue;
        process.kill(pid, 'SIGKILL');
        return pid;
      }
    }
  }
  throw new Error(`no new web process of ${parent} within ${timeoutMs} ms`);
}

// Kills the window's web process, then the one started to replace it: both pids.
async function killTwiceInARow(home: string, pid: number): Promise<number[]> {
  const first = await upWebProcess(home, []);
  process.kill(first, 'SIGKILL');
  return [first, killNextWebProcess(pid, first)];
}

it('starts again in its own process when a new web process dies at its start, once a minute', async () => {
  app = await startPlain('web-process-crash-at-start');
  const run = app;
  const [pid] = await processesOf(run.home, 'dorvel');
  const log = () => readFile(run.log, 'utf8');
  const killed = await killTwiceInARow(run.home, pid);

  await waitFor('the restart', async () => (await log()).includes('starting the application again'), 30000);
  // Only once the new start has its web process is the old window surely gone: a screenshot of
  // that one, which grabs the X server, can hang while it goes and hold off the new start's
  // connection. The X server may give the new window the old one's id.
  await upWebProcess(run.home, killed);
  const window = await waitFor('the window again', async () => (await visibleWindows())[0], 30000);
  await run.waitForScreen('Home', (words) => words.includes('Orari'), 'whole', window);
  expect(await processesOf(run.home, 'dorvel')).toEqual([pid]);
  // Ended and reaped, not left to the new start.
  for (const old of killed) expect(existsSync(`/proc/${old}`)).toBe(false);
  expect(await log()).not.toContain('ERROR');

  const again = await killTwiceInARow(run.home, pid);
  expect(again.some((p) => killed.includes(p))).toBe(false);
  await run.exitCode();
  expect(await log()).toContain('died at its start again, within 60 s of the restart for it; ending');
}, 180000);

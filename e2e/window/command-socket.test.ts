// Another account on the machine against the window's command socket, whose name anyone can read
// in /proc/net/unix: every connection of it is closed at once, whatever it announces and however
// many there are, and the window's own calls still answer, with the shell's threads, memory and
// open files much as they were.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { ownTempDir } from './modes';
import { figuresOf, listeningSocketName, processesOf } from './processes';
import { startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

const attacker = join(import.meta.dirname, 'socket_attacker.py');
const nobody = ['--reuid=65534', '--regid=65534', '--clear-groups'];

// Over the web process's link, as the page's own calls go.
const calls = `
  const { invoke, sql } = window.__dorvel;
  const db = await sql.load('sqlite:patients.db');
  const rows = await sql.select(db, 'SELECT $1 + 1 AS answer', [41]);
  const temp = await invoke('plugin:path|resolve_directory', { directory: 12 });
  return { wire: typeof window.__dorvelWire, rows, temp };`;

let app: WindowRun;
let shellPid: number;

beforeAll(async () => {
  app = await startWindow('command-socket');
  [shellPid] = await processesOf(app.driver.home, 'dorvel-automation');
});

afterAll(async () => {
  await app?.driver.stop();
});

interface AttackReport {
  connected: number;
  failed: number;
  closedByShell: number;
  streamedBytes: number;
}

// Runs the attacker as uid 65534 and measures the shell while it holds its connections.
async function attack(idle: number, flooding: number, mib: number) {
  const child = spawn('setpriv', [...nobody, '/usr/bin/python3', attacker, socketName, String(idle), String(flooding), String(mib)], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const ended = once(child, 'exit');
  try {
    const [line] = (await once(createInterface({ input: child.stdout! }), 'line')) as [string];
    const report = JSON.parse(line) as AttackReport;
    const during = await figuresOf(shellPid);
    const answers = await app.session.executeAsync(calls);
    return { report, during, answers };
  } finally {
    child.stdin!.end();
    await Promise.race([ended, new Promise((done) => setTimeout(done, 5000))]);
    if (child.exitCode === null && child.signalCode === null) {
      child.kill('SIGKILL');
      await ended;
    }
  }
}

let socketName: string;

it('finds the socket the way another account can', async () => {
  expect(shellPid).toBeGreaterThan(0);
  socketName = await waitFor('the command socket', () => listeningSocketName(shellPid, 'dorvel-'));
  expect(socketName).toMatch(/^dorvel-[0-9a-f]{32}$/);
});

it('closes every connection of another account, however many, and the calls still answer', async () => {
  const expected = { wire: 'object', rows: [{ answer: 42 }], temp: ownTempDir(app.driver.tempDir) };
  expect(await app.session.executeAsync(calls)).toEqual(expected);
  const before = await figuresOf(shellPid);

  const { report, during, answers } = await attack(600, 4, 64);
  expect(report).toMatchObject({ connected: 604, failed: 0, closedByShell: 604 });
  // Read in full, the floods would have put 256 MiB into the shell; a socket's buffers take a few.
  expect(report.streamedBytes).toBeLessThan(16 * 1024 * 1024);
  expect(answers).toEqual(expected);
  expect(during.threads).toBeLessThanOrEqual(before.threads + 4);
  expect(during.openFiles).toBeLessThanOrEqual(before.openFiles + 16);
  expect(during.residentKiB - before.residentKiB).toBeLessThan(64 * 1024);
  expect(await app.session.executeAsync(calls)).toEqual(expected);
});

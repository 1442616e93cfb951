// Starts the bench shell under the current X display with its own folders and its analytics host
// on the recorder, and closes it as a window manager would.
import { execFile } from 'node:child_process';
import { mkdtemp, mkdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { endGroup, groupEnded, spawnInGroup } from '../../e2e/processGroup.mjs';

const run = promisify(execFile);

export class Window {
  // exe: the bench shell; folders: from makeFolders(); env: extra environment (WebKit settings).
  /** @param {{ exe: string, knobs: string, recorder: any, folders: any, env?: object, script?: string }} options */
  static open({ exe, knobs, recorder, folders, env = {}, script }) {
    const args = ['--analytics-host', recorder.url];
    if (script) args.push('--page-script', script);
    const execAt = Date.now();
    // A group of its own, which WebKit's processes join: the window is closed once all are gone.
    const child = spawnInGroup(exe, args, {
      stdio: ['ignore', 'ignore', 'pipe'],
      env: { ...process.env, HOME: folders.home, XDG_CONFIG_HOME: folders.config, TMPDIR: folders.tmp,
        LD_PRELOAD: knobs, ...env },
    });
    return new Window(child, execAt, recorder.mark());
  }

  constructor(child, execAt, firstEvent) {
    this.child = child;
    this.execAt = execAt;
    this.firstEvent = firstEvent;
    this.stderr = '';
    child.stderr.on('data', (chunk) => (this.stderr += chunk));
    this.exited = new Promise((done) => child.once('exit', (code, signal) => done({ code, signal })));
  }

  // The first usage event of this run that `match` accepts; fails if the shell ends first.
  async event(recorder, match, timeoutMs = 60000) {
    const ended = this.exited.then(({ code, signal }) => {
      throw new Error(`the shell ended (${code ?? signal}) before the event: ${this.stderr}`);
    });
    return Promise.race([recorder.waitFor(match, this.firstEvent, timeoutMs), ended]);
  }

  // Waits for the window to be mapped (a fast page can report before it is), then closes it and
  // waits for WebKit's processes to follow the shell; a shell that does not go is killed, and the
  // failure reported.
  async close(helper) {
    try {
      await run(helper, ['wait', 'Dorvel', '30000'], { timeout: 40000 });
      await run(helper, ['close', 'Dorvel'], { timeout: 10000 });
    } catch (error) {
      await endGroup(this.child);
      throw error;
    }
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 20000);
    const { code, signal } = await this.exited;
    clearTimeout(timer);
    await groupEnded(this.child.pid);
    if (code !== 0) throw new Error(`the shell ended with ${code ?? signal} after closing: ${this.stderr}`);
  }
}

// Fresh home, configuration and temporary folders under one root; remove() takes them away.
export async function makeFolders() {
  const root = await mkdtemp(join(tmpdir(), 'dorvel-bench-'));
  const folders = { root, home: join(root, 'home'), config: join(root, 'config'), tmp: join(root, 'tmp') };
  for (const dir of [folders.home, folders.config, folders.tmp]) await mkdir(dir);
  folders.remove = () => rm(root, { recursive: true, force: true });
  return folders;
}

export async function writeScript(folders, name, source) {
  const path = join(folders.root, name);
  await writeFile(path, source);
  return path;
}

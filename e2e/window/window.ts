// Runs of the automation build in a real window, driven by Debian's WebKitWebDriver: one driver
// per run, with fresh home, configuration and temporary folders; screenshots and logs are kept in
// build/window-suite/.
import { execFile, type ChildProcess } from 'node:child_process';
import { closeSync, openSync } from 'node:fs';
import { copyFile, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { endGroup, groupEnded, spawnInGroup } from '../processGroup.mjs';
import { request, Session, type Rect } from './webdriver';
import { waitFor } from './wait';

const root = resolve(import.meta.dirname, '../..');
export const shellBuild = join(root, 'build/shell');
export const outputDir = join(root, 'build/window-suite');
const driverExecutable = '/usr/bin/WebKitWebDriver';
const xWindowHelper = join(shellBuild, 'dorvel_x_window');
const recordExit = join(import.meta.dirname, 'record_exit.sh');
const run = promisify(execFile);

export interface Driver {
  home: string;
  // What the started application writes on its standard output and error.
  appLog: string;
  configHome: string;
  tempDir: string;
  // Asks the driver to start `executable` with `args` and connect to it.
  newSession(executable: string, args: string[]): Promise<Session>;
  // Waits for the started application to end and answers its exit code.
  exitCode(timeoutMs?: number): Promise<number>;
  // Sends `signal` to the started application and answers its exit code once it has ended; a
  // later run's exit code is then waited for afresh.
  killApp(signal: NodeJS.Signals): Promise<number>;
  // Ends the session, the application if it still runs, and the driver; keeps their logs.
  stop(): Promise<void>;
}

export interface WindowRun {
  driver: Driver;
  session: Session;
  // The application's configuration directory, where patients.db lives.
  appConfigDir: string;
  // Saves the whole window as build/window-suite/<name>.png and returns the path.
  screenshot(name: string): Promise<string>;
  // Starts the application again on the same home and configuration directory, once the last run
  // has ended; `session` is then the new run's.
  restart(): Promise<void>;
}

function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address() as { port: number };
      server.close(() => done(port));
    });
  });
}

// Only the run's own places: WebKit's data and cache folders follow HOME when these are unset.
export function environment(home: string, configHome: string, tempDir: string): NodeJS.ProcessEnv {
  const env: NodeJS.ProcessEnv = { ...process.env, HOME: home, XDG_CONFIG_HOME: configHome, TMPDIR: tempDir };
  delete env.XDG_DATA_HOME;
  delete env.XDG_CACHE_HOME;
  delete env.XDG_STATE_HOME;
  return env;
}

async function listening(url: string, child: ChildProcess): Promise<void> {
  await waitFor('the driver to listen', async () => {
    if (child.exitCode !== null) throw new Error(`the driver ended with ${child.exitCode}`);
    return (await request<{ ready: boolean }>(`${url}/status`, 'GET', undefined, 2000)).ready;
  });
}

async function runningPid(pidFile: string): Promise<number | undefined> {
  const pid = Number(await readFile(pidFile, 'utf8').catch(() => ''));
  if (!pid) return undefined;
  try {
    process.kill(pid, 0);
    return pid;
  } catch {
    return undefined;
  }
}

// A run's own folder, with its home, configuration and temporary folders in it.
export async function runFolders(): Promise<{ folder: string; home: string; configHome: string; tempDir: string }> {
  await mkdir(outputDir, { recursive: true });
  const folder = await mkdtemp(join(tmpdir(), 'dorvel-window-'));
  const home = join(folder, 'home');
  const configHome = join(folder, 'config');
  const tempDir = join(folder, 'tmp');
  for (const dir of [home, configHome, tempDir]) await mkdir(dir);
  return { folder, home, configHome, tempDir };
}

// `name` labels the logs kept of the run; the driver, and so the application, runs under
// `wrapper` (a command that ends by running the rest of its arguments) when one is given.
export async function startDriver(name: string, wrapper: string[] = []): Promise<Driver> {
  const { folder, home, configHome, tempDir } = await runFolders();

  const port = await freePort();
  const url = `http://127.0.0.1:${port}`;
  const log = openSync(join(folder, 'driver.log'), 'w');
  // The driver leads a process group that the recorder, the application and WebKit's processes join.
  const driverCommand = [...wrapper, driverExecutable, `--port=${port}`, '--host=127.0.0.1', '--replace-on-new-session'];
  const child = spawnInGroup(driverCommand[0], driverCommand.slice(1), {
    env: environment(home, configHome, tempDir),
    stdio: ['ignore', log, log],
  });
  closeSync(log);
  let session: Session | undefined;

  const stop = async () => {
    if (session) await session.delete().catch(() => undefined);
    await endGroup(child);
    for (const log of ['driver', 'app'])
      await copyFile(join(folder, `${log}.log`), join(outputDir, `${name}.${log}.log`)).catch(() => undefined);
    await rm(folder, { recursive: true, force: true });
  };

  try {
    await listening(url, child);
  } catch (failure) {
    await stop();
    throw failure;
  }

  // Answers once WebKit's processes have followed the application: nothing of the run but the
  // driver is left to write into its folders.
  const exitCode = async (timeoutMs = 20000) => {
    const text = await waitFor('the application to end', () => readFile(join(folder, 'exit-code'), 'utf8'), timeoutMs);
    await groupEnded(child.pid!, [child.pid!]);
    return Number(text.trim());
  };

  return {
    home,
    appLog: join(folder, 'app.log'),
    configHome,
    tempDir,
    async newSession(executable, args) {
      session = await Session.create(
        url,
        {
          browserName: 'Dorvel',
          'webkitgtk:browserOptions': { binary: recordExit, args: [folder, executable, ...args] },
        },
        60000,
      );
      return session;
    },
    exitCode,
    async killApp(signal) {
      const app = await runningPid(join(folder, 'app.pid'));
      if (!app) throw new Error('the application is not running');
      process.kill(app, signal);
      const code = await exitCode();
      await rm(join(folder, 'exit-code'));
      return code;
    },
    stop,
  };
}

// Where the application keeps patients.db under a configuration folder.
export const appConfigDir = (configHome: string) => join(configHome, 'com.maelwick.dorvel');

// The session exists once the application has connected, before its page has loaded.
async function waitForPage(session: Session): Promise<void> {
  await waitFor(
    'the page to load and draw',
    () =>
      session.execute<boolean>(
        "return document.readyState === 'complete' && typeof window.__dorvel === 'object' &&" +
          " document.getElementById('root').childElementCount > 0",
      ),
    30000,
  );
}

async function startAutomation(driver: Driver): Promise<Session> {
  const session = await driver.newSession(join(shellBuild, 'dorvel-automation'), ['--automation']);
  await waitForPage(session);
  return session;
}

// The automation build, driven, with its page drawn. `prepare` runs before the application starts,
// with the run's own folders in place (to register a desktop application for a file type, say).
export async function startWindow(
  name: string,
  prepare?: (driver: Driver) => Promise<void>,
  wrapper: string[] = [],
): Promise<WindowRun> {
  const driver = await startDriver(name, wrapper);
  let session: Session;
  try {
    await prepare?.(driver);
    session = await startAutomation(driver);
  } catch (failure) {
    await driver.stop();
    throw failure;
  }
  const run: WindowRun = {
    driver,
    session,
    appConfigDir: appConfigDir(driver.configHome),
    async screenshot(name) {
      const file = join(outputDir, `${name}.png`);
      await run.session.execute(startRepainting);
      try {
        await writeFile(file, await run.session.screenshot());
      } finally {
        await run.session.execute(stopRepainting);
      }
      return file;
    },
    async restart() {
      run.session = await startAutomation(driver);
    },
  };
  return run;
}

// Drawing without compositing (the window's choice on a machine without a GPU), WebKit takes a
// screenshot only with the page's next paint, and a page at rest does not paint. One corner pixel
// of the page is therefore repainted in every frame while the screenshot is taken, as good as
// unseen: transparent, then 1/255 opaque.
const startRepainting = `
  const pixel = document.createElement('div');
  pixel.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;z-index:2147483647';
  document.documentElement.append(pixel);
  let frame = 0;
  const paint = () => {
    pixel.style.background = frame++ % 2 ? 'rgba(0,0,0,0)' : 'rgba(0,0,0,0.004)';
    window.__dorvelRepaint.id = requestAnimationFrame(paint);
  };
  window.__dorvelRepaint = { pixel, id: requestAnimationFrame(paint) };`;
const stopRepainting = `
  cancelAnimationFrame(window.__dorvelRepaint.id);
  window.__dorvelRepaint.pixel.remove();
  delete window.__dorvelRepaint;`;

// Element screenshots come out black under Xvfb: the part is cut from a whole-window one.
export async function cropScreenshot(full: string, name: string, { x, y, width, height }: Rect): Promise<string> {
  const file = join(outputDir, `${name}.png`);
  const geometry = `${Math.round(width)}x${Math.round(height)}+${Math.round(x)}+${Math.round(y)}`;
  await run('convert', [full, '-crop', geometry, '+repage', file]);
  return file;
}

// The geometry (WxH+X+Y) of the mapped top-level X window with this title, as the X server has it.
export async function nativeWindowGeometry(title: string): Promise<string> {
  const { stdout } = await run(xWindowHelper, ['wait', title, '10000'], { timeout: 15000 });
  return stdout.trim();
}

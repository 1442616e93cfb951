// The application itself, as users start it, with no WebDriver session: a driven view never hands
// the keyboard focus to the window's own widgets and WebKit answers the question before leaving
// on its own there. Such a run is worked through real X key presses and seen on the screen.
import { closeSync, openSync } from 'node:fs';
import { copyFile, rm } from 'node:fs/promises';
import { join } from 'node:path';
import { endGroup, exited, groupEnded, spawnInGroup } from '../processGroup.mjs';
import { press, windowId, wordsOn, type Strip } from './desktop';
import { waitFor } from './wait';
import { appConfigDir, environment, outputDir, runFolders, shellBuild } from './window';

export interface PlainRun {
  // The X id of the main window of the current start.
  window: string;
  home: string;
  configHome: string;
  // Where patients.db lives.
  appConfigDir: string;
  // What the application writes to its standard streams, all its starts in one.
  log: string;
  // Waits until what is read from a window (the main one by default) passes `holds`.
  waitForScreen(what: string, holds: (words: string) => boolean, strip?: Strip, window?: string): Promise<void>;
  // Real key presses into the main window.
  press(keys: string[]): Promise<void>;
  // Waits for the application to end by itself and answers its exit code, its processes gone.
  exitCode(timeoutMs?: number): Promise<number>;
  // Starts it again on the same folders once it has ended.
  restart(): Promise<void>;
  // Ends whatever still runs of it, keeps its log and removes its folders.
  stop(): Promise<void>;
}

// `name` labels the log and screenshots kept of the run; `prepare` runs before the start. The
// application runs under `wrapper` (a command that ends by running the rest of its arguments) when
// one is given.
export async function startPlain(
  name: string,
  prepare?: (folders: { home: string; configHome: string }) => Promise<void>,
  wrapper: string[] = [],
  executable = join(shellBuild, 'dorvel'),
): Promise<PlainRun> {
  const { folder, home, configHome, tempDir } = await runFolders();
  const log = join(folder, 'app.log');
  let child: ReturnType<typeof spawnInGroup> | undefined;
  let shots = 0;

  const start = async () => {
    const out = openSync(log, 'a');
    const [command, ...args] = [...wrapper, executable];
    child = spawnInGroup(command, args, { env: environment(home, configHome, tempDir), stdio: ['ignore', out, out] });
    closeSync(out);
    run.window = await waitFor('the window', () => windowId().catch(() => undefined), 30000);
  };
  const run: PlainRun = {
    window: '',
    home,
    configHome,
    appConfigDir: appConfigDir(configHome),
    log,
    async waitForScreen(what, holds, strip = 'whole', window = run.window) {
      await waitFor(what, async () => holds(await wordsOn(`${name}-${++shots}`, strip, window)), 60000);
    },
    press: (keys) => press(keys, run.window),
    async exitCode(timeoutMs = 20000) {
      const ended = child!;
      await waitFor('the application to end', async () => ended.exitCode !== null || ended.signalCode !== null, timeoutMs);
      await exited(ended);
      await groupEnded(ended.pid!);
      return ended.exitCode ?? -1;
    },
    async restart() {
      await start();
    },
    async stop() {
      if (child) await endGroup(child);
      await copyFile(log, join(outputDir, `${name}.app.log`)).catch(() => undefined);
      await rm(folder, { recursive: true, force: true });
    },
  };
  try {
    await prepare?.({ home, configHome });
    await start();
  } catch (failure) {
    await run.stop();
    throw failure;
  }
  return run;
}

// The window as the desktop has it: real X key presses into it, its X windows found by title, and
// the words on them read from screenshots, for what no WebDriver session sees or drives.
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { outputDir, shellBuild } from './window';

const run = promisify(execFile);
const xWindowHelper = join(shellBuild, 'dorvel_x_window');

// The application's windows, its dialogs included: all are titled with its name.
export async function visibleWindows(): Promise<string[]> {
  const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', '^Dorvel$']).catch(() => ({ stdout: '' }));
  return stdout.split('\n').filter(Boolean);
}

// The application's main window, while no dialog is open.
export async function windowId(): Promise<string> {
  const [id] = await visibleWindows();
  if (!id) throw new Error('no window titled Dorvel is shown');
  return id;
}

// The X id of the dialog that stands over the main window, once it is mapped.
export async function dialogId(timeoutMs = 10000): Promise<string> {
  const { stdout } = await run(xWindowHelper, ['wait-dialog', 'Dorvel', String(timeoutMs)], { timeout: timeoutMs + 5000 });
  return String(Number(stdout.trim()));
}

export async function windowTitle(id: string): Promise<string> {
  const { stdout } = await run('xdotool', ['getwindowname', id]);
  return stdout.trim();
}

// Real key presses into a window (the main one by default), as a user's keyboard sends them.
export async function press(keys: string[], window?: string): Promise<void> {
  await run('xdotool', ['windowfocus', '--sync', window ?? (await windowId())]);
  await run('xdotool', ['key', '--clearmodifiers', '--delay', '80', ...keys]);
}

// The X server repeats a key held down. On a loaded machine a press and its release can lie far
// enough apart for a repeat, which no single press of a user makes: the test's display repeats none.
export async function noKeyRepeat(): Promise<void> {
  await run('xset', ['r', 'off']);
}

export async function typeText(text: string): Promise<void> {
  await run('xdotool', ['type', '--delay', '40', text]);
}

export type Strip = 'whole' | 'bottom';

// The words on a window (the main one by default), or along its bottom where the toolkit's notice
// lies over the page, read from a screenshot of its X window that is kept as <name>.png.
export async function wordsOn(name: string, strip: Strip = 'whole', window?: string): Promise<string> {
  const shot = join(outputDir, `${name}.png`);
  await run('import', ['-window', window ?? (await windowId()), shot]);
  const read = join(outputDir, `${name}-read.png`);
  const crop = strip === 'bottom' ? ['-gravity', 'South', '-crop', '100%x12%+0+0', '+repage'] : [];
  await run('convert', [shot, ...crop, '-resize', '200%', read]);
  const { stdout } = await run('tesseract', [read, '-', '--psm', '6'], { env: { ...process.env, OMP_THREAD_LIMIT: '1' } });
  return stdout.replace(/\s+/g, ' ');
}

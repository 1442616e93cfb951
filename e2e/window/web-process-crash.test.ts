// The window's web process killed from outside: the shell loads the application page again, which
// opens on Home and says that the window was restarted and unsaved input lost, its calls answer
// again, and the shell says why in its log. The driver's session
// ends with the web process, so the window is seen and worked from the X server after that: the
// screenshots of Home and of the patient list (its rows come from a SQL call) taken before the
// kill must come back, Home's with the notice of the restart over it. A web process that dies
// again and again is not started again unasked: after the third death in a short time the window
// says so, and its way to try again brings Home back.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { press } from './desktop';
import { processesOf, upWebProcess } from './processes';
import { nativeWindowGeometry, outputDir, startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

const run = promisify(execFile);
const patientsCardPath = "//*[normalize-space(text()) = 'Pacientët']";
const emptyListPath = `//*[contains(concat(' ', normalize-space(@class), ' '), ' fui-Card ')]//button`;
// Pixels that may differ between two screenshots of the same screen (the caret, antialiasing).
const sameScreen = 1500;

let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('web-process-crash');
});

afterAll(async () => {
  await app?.driver.stop();
});

async function xShot(name: string): Promise<string> {
  const file = join(outputDir, `${name}.png`);
  await run('import', ['-window', 'root', file]);
  return file;
}

// How many pixels of two screenshots differ beyond a little fuzz.
async function differingPixels(a: string, b: string): Promise<number> {
  const { stderr } = await run('compare', ['-metric', 'AE', '-fuzz', '5%', a, b, 'null:']).catch(
    (failure: { stderr: string }) => failure,
  );
  return Number.parseFloat(stderr);
}

// Clicks at a point of the window as a user's pointer would, then takes the pointer off it.
async function clickAt(x: number, y: number): Promise<void> {
  await run('xdotool', ['mousemove', String(x), String(y), 'click', '1', 'mousemove', '1279', '1023']);
}

// The words along the bottom of the window, where the notice lies over Home, read from a screenshot.
async function wordsAtTheBottom(name: string, [left, top]: readonly [number, number]): Promise<string> {
  const shot = await xShot(name);
  const strip = join(outputDir, `${name}-bottom.png`);
  await run('convert', [shot, '-crop', `800x80+${left}+${top + 520}`, '+repage', '-resize', '200%', strip]);
  const { stdout } = await run('tesseract', [strip, '-', '--psm', '6'], { env: { ...process.env, OMP_THREAD_LIMIT: '1' } });
  return stdout.replace(/\s+/g, ' ');
}

function screenComesBack(name: string, reference: string): Promise<number> {
  return waitFor(
    `the screen of ${name}`,
    async () => {
      const seen = await differingPixels(await xShot(name), reference);
      return seen <= sameScreen && seen + 1;
    },
    30000,
  );
}

it('comes back on Home, answering calls, after its web process is killed', async () => {
  const [, left, top] = /\+(\d+)\+(\d+)$/.exec(await nativeWindowGeometry('Dorvel'))!.map(Number);
  const [card] = await waitFor('the patients card', async () => {
    const found = await app.session.findElements(patientsCardPath);
    return found.length === 1 && found;
  });
  const rect = await app.session.elementRect(card);
  const cardCentre = [left + Math.round(rect.x + rect.width / 2), top + Math.round(rect.y + rect.height / 2)] as const;

  await run('xdotool', ['mousemove', '1279', '1023']);
  const home = await xShot('web-process-crash-home');
  await clickAt(...cardCentre);
  await waitFor('the empty patient list', async () => (await app.session.findElements(emptyListPath)).length > 0);
  const patients = await xShot('web-process-crash-patients');
  expect(await differingPixels(home, patients)).toBeGreaterThan(10 * sameScreen);

  const webProcesses = await processesOf(app.driver.home, 'WebKitWebProcess');
  expect(webProcesses.length).toBeGreaterThan(0);
  for (const pid of webProcesses) process.kill(pid, 'SIGKILL');

  // Home again, telling the user that what was typed and not saved is gone; it goes with Home.
  await waitFor(
    'the notice of the restart',
    async () =>
      (await wordsAtTheBottom('web-process-crash-home-again', [left, top])).includes('Dritarja u rinis pasi u ndal papritur'),
    30000,
  );
  await clickAt(...cardCentre);
  await screenComesBack('web-process-crash-patients-again', patients);
  const replaced = await processesOf(app.driver.home, 'WebKitWebProcess');
  expect(replaced.some((pid) => !webProcesses.includes(pid))).toBe(true);

  await app.driver.stop();
  const log = await readFile(join(outputDir, 'web-process-crash.app.log'), 'utf8');
  expect(log).toContain('the web process of the window ended (it crashed)');
  // Two screens drawn twice, one of them after a new web process starts: more than the default.
}, 120000);

it('stops starting a web process that keeps dying, and starts it again when asked', async () => {
  app = await startWindow('web-process-crash-repeated');
  const [left, top] = /\+(\d+)\+(\d+)$/.exec(await nativeWindowGeometry('Dorvel'))!.slice(1).map(Number);
  const log = () => readFile(app.driver.appLog, 'utf8');
  const killed: number[] = [];
  while (!(await log()).includes('waiting for the user to try again')) {
    expect(killed.length).toBeLessThan(3);
    const pid = await upWebProcess(app.driver.home, killed);
    process.kill(pid, 'SIGKILL');
    killed.push(pid);
    await waitFor('the shell to hear of it', async () => (await log()).split('the web process of the window ended').length > killed.length);
  }
  expect(killed.length).toBe(3);
  await waitFor(
    'the way to try again',
    async () => {
      // The reading may lose a letter's marks, never the words without them.
      const words = await wordsAtTheBottom('web-process-crash-stopped', [left, top]);
      return words.includes('Dritarja u ndal papritur disa') && words.includes('Provo');
    },
    30000,
  );
  const lines = (await log()).split('\n').filter((line) => line.includes('the web process of the window ended'));
  expect(lines.filter((line) => line.includes('loading dorvel://localhost/index.html again'))).toHaveLength(2);

  await press(['alt+p']);
  await upWebProcess(app.driver.home, killed);
  await waitFor(
    'Home with the notice of the restart',
    async () => (await wordsAtTheBottom('web-process-crash-tried-again', [left, top])).includes('Dritarja u rinis pasi u ndal papritur'),
    30000,
  );
}, 180000);

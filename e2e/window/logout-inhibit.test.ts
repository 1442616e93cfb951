// While a form holds unsaved work the application asks the desktop's session manager to hold a
// logout back, with the reason in the interface language, and lets go as soon as nothing is
// unsaved. The session manager is a stand-in on a session bus of the test's own.
import { type ChildProcess } from 'node:child_process';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { endGroup, spawnInGroup } from '../processGroup.mjs';
import { shellBuild, startWindow, type WindowRun } from './window';
import { onlyElement, waitFor } from './wait';

let bus: ChildProcess;
let manager: ChildProcess;
let app: WindowRun;
let said = '';
const busAddressBefore = process.env.DBUS_SESSION_BUS_ADDRESS;

// The lines the session manager printed for its calls so far.
const calls = () => said.split('\n').filter((line) => /^(inhibit|uninhibit) /.test(line));

beforeAll(async () => {
  bus = spawnInGroup('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'ignore'] });
  let address = '';
  bus.stdout!.on('data', (chunk: Buffer) => (address += chunk.toString()));
  process.env.DBUS_SESSION_BUS_ADDRESS = (await waitFor('the bus address', async () => address.includes('\n') && address)).trim();
  manager = spawnInGroup(join(shellBuild, 'dorvel_session_manager'), [], { stdio: ['ignore', 'pipe', 'inherit'] });
  manager.stdout!.on('data', (chunk: Buffer) => (said += chunk.toString()));
  await waitFor('the session manager', async () => said.includes('ready\n'));
  app = await startWindow('logout-inhibit');
});

afterAll(async () => {
  await app?.driver.stop();
  if (manager) await endGroup(manager);
  if (bus) await endGroup(bus);
  if (busAddressBefore === undefined) delete process.env.DBUS_SESSION_BUS_ADDRESS;
  else process.env.DBUS_SESSION_BUS_ADDRESS = busAddressBefore;
});

it('holds a logout back while an encounter is half-written, and lets go when it is not', async () => {
  await app.session.click(await onlyElement(app.session, 'the New Visit card', "//*[normalize-space(text()) = 'Vizitë e Re']"));
  const name = await onlyElement(app.session, 'the name field', "//input[@placeholder = 'Emri i plotë']");
  expect(calls()).toEqual([]);
  await app.session.sendKeys(name, 'Drita');
  const [inhibit] = await waitFor('the inhibit', async () => calls().length > 0 && calls());
  // 1: logout.
  expect(inhibit).toMatch(/^inhibit \d+ 1 Dorvel ka të dhëna që nuk janë ruajtur$/);
  const cookie = inhibit.split(' ')[1];
  await app.session.sendKeys(name, '\uE003'.repeat('Drita'.length));
  await waitFor('the inhibit let go', async () => calls().length > 1);
  expect(calls()).toEqual([inhibit, `uninhibit ${cookie}`]);
}, 120_000);

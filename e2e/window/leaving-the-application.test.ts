// The window stays the application's: with a note typed into the encounter form, nothing dropped on
// the window, no navigation the page starts (to another origin, an object URL, a data: URL), no key and no item of the web view's menu replaces the
// page or reloads it. A link that would leave the application goes to the desktop's default
// application, a recorder registered in the run's own XDG folders. Drags, keys and clicks are real X
// input; the menu is read from the screen.
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { ELEMENT_KEY } from './webdriver';
import { nativeWindowGeometry, outputDir, shellBuild, startWindow, type WindowRun } from './window';
import { registerRecorder } from './recorder';
import { waitFor } from './wait';

const run = promisify(execFile);
const note = 'Dhimbje koke prej tre ditësh';
const application = 'dorvel://localhost/';
const headerPath = "//*[normalize-space(text()) = 'Regjistro një vizitë pacienti me shënime SOAP']";

let app: WindowRun;
let server: Server;
let other: string;
const asked: string[] = [];
let openedLog: string;

beforeAll(async () => {
  server = createServer((request, response) => {
    asked.push(`${request.method} ${request.url}`);
    response.writeHead(200, { 'content-type': 'text/html' }).end('<p>another page</p>');
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  other = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  app = await startWindow('leaving-the-application', async (driver) => {
    openedLog = await registerRecorder(driver, 'x-scheme-handler/http');
  });
  await app.session.click(await one('the new-visit card', "//*[normalize-space(text()) = 'Vizitë e Re']"));
  await app.session.sendKeys(await one('the first note field', '//textarea'), note);
});

afterAll(async () => {
  await app?.driver.stop();
  await new Promise((done) => server?.close(done));
});

const one = (what: string, xpath: string) =>
  waitFor(what, async () => {
    const found = await app.session.findElements(xpath);
    return found.length > 0 && found[0];
  });

async function windowId(): Promise<string> {
  const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', '^Dorvel$']);
  return stdout.trim().split('\n')[0];
}

// The screen point at the middle of an element of the page, scrolled into view.
async function screenPoint(element: string): Promise<[number, number]> {
  await app.session.execute("arguments[0].scrollIntoView({ block: 'center' });", [{ [ELEMENT_KEY]: element }]);
  const [, left, top] = /\+(\d+)\+(\d+)$/.exec(await nativeWindowGeometry('Dorvel'))!.map(Number);
  const rect = await app.session.elementRect(element);
  return [left + Math.round(rect.x + rect.width / 2), top + Math.round(rect.y + rect.height / 2)];
}

async function theNoteAsTyped(how: string): Promise<void> {
  const seen = await app.session.execute<[string, string | null]>(
    "const field = document.querySelector('textarea'); return [location.href, field && field.value];",
  );
  expect([how, ...seen]).toEqual([how, `${application}index.html`, note]);
}

// The shell says so when it refuses a navigation: the page is then still the application's, with the
// note as it was typed.
const refusal = (destination: string) => `dorvel: the window stays on the application; refused a navigation to ${destination}`;
const refusals = async () => (await readFile(app.driver.appLog, 'utf8')).split('\n').filter((line) => line.includes('refused a navigation'));
let refusalsSeen = 0;
async function expectRefused(how: string, destination: string, timeoutMs?: number): Promise<void> {
  const lines = await waitFor(`the refusal of ${how}`, async () => {
    const found = await refusals();
    return found.length > refusalsSeen && found;
  }, timeoutMs);
  refusalsSeen = lines.length;
  expect([how, lines.at(-1)]).toEqual([how, refusal(destination)]);
  await theNoteAsTyped(how);
}

// A way out that the web view does not even begin leaves no sign of its own. A navigation the page
// starts after it, to an origin of its own, is refused and said; had the way out begun one, its
// refusal would be said before.
async function expectTheNoteKept(how: string): Promise<void> {
  const marker = other.replace('127.0.0.1', 'localhost');
  await app.session.execute(`location.href = '${marker}/after';`);
  const lines = await waitFor(`the refusal of a navigation after ${how}`, async () => {
    const found = await refusals();
    return found.at(-1) === refusal(marker) && found;
  });
  expect([how, lines.slice(refusalsSeen)]).toEqual([how, [refusal(marker)]]);
  refusalsSeen = lines.length;
  await theNoteAsTyped(how);
}

// Presses the keys and waits until the page has seen each of them let go: the web view has then
// done all it does with them. The page counts releases in the capture phase, before its own handlers.
async function press(...keys: string[]): Promise<void> {
  const released = () => app.session.execute<number>(
    "if (window.__released === undefined) { window.__released = 0; addEventListener('keyup', () => window.__released++, true); }" +
      ' return window.__released;',
  );
  const before = await released();
  await run('xdotool', ['windowfocus', '--sync', await windowId()]);
  await run('xdotool', ['key', '--clearmodifiers', ...keys]);
  const count = keys.join('+').split('+').length;
  await waitFor(`the page to see ${keys.join(' ')} let go`, async () => (await released()) >= before + count);
}

// Presses on the source's window, moves over the page in steps as a hand would, and lets go there.
async function drag(from: [number, number], to: [number, number]): Promise<void> {
  const steps = 8;
  // The toolkit starts a drag only from a press it saw the pointer come to.
  const moves: string[] = ['mousemove', String(from[0]), String(from[1]), 'sleep', '0.2', 'mousedown', '1', 'sleep', '0.2'];
  for (let i = 1; i <= steps; i++) {
    const x = Math.round(from[0] + ((to[0] - from[0]) * i) / steps);
    const y = Math.round(from[1] + ((to[1] - from[1]) * i) / steps);
    moves.push('sleep', '0.1', 'mousemove', String(x), String(y));
  }
  moves.push('sleep', '0.3', 'mouseup', '1', 'sleep', '0.2', 'mousemove', '1279', '1023');
  await run('xdotool', moves);
}

// Drags `uri` from a window of its own onto the point, as a file manager or a browser would. A
// gesture that began no drag (the toolkit missed the press) is made again; it dropped nothing.
async function dropFromAnotherWindow(title: string, uri: string, to: [number, number]): Promise<void> {
  const source: ChildProcess = spawn(join(shellBuild, 'dorvel_drag_source'), [title, uri], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  let said = '';
  source.stdout!.on('data', (chunk: Buffer) => (said += chunk.toString()));
  const saying = (what: string) => said.split('\n').includes(what);
  try {
    await waitFor(`the drag source ${title}`, async () => saying('ready'), 10000);
    const [, , left, top] = /^(\d+)x\d+\+(\d+)\+(\d+)$/.exec(
      (await run(join(shellBuild, 'dorvel_x_window'), ['wait', title, '10000'])).stdout.trim(),
    )!.map(Number);
    for (let tries = 0; !saying('began'); tries++) {
      if (tries === 3) throw new Error(`no drag began from ${title}`);
      await drag([left + 100, top + 100], to);
    }
    await waitFor(`the end of the drag from ${title}`, async () => saying('ended'), 10000);
  } finally {
    source.kill();
  }
}

it('navigates nowhere when a file or a link is dropped on it', async () => {
  const files: Array<[string, string | Buffer]> = [
    ['page.html', '<h1>a dropped page</h1>'],
    ['picture.png', await readFile(join(import.meta.dirname, '../../shell/icons/32x32.png'))],
    ['document.pdf', '%PDF-1.4\n%%EOF\n'],
    ['velmorast-backup-2026-12-01.json', JSON.stringify({ app: 'velmorast-v2', patients: [{ first_name: 'Drita' }] })],
  ];
  const payloads: string[] = [];
  for (const [name, content] of files) {
    const path = join(app.driver.tempDir, name);
    await writeFile(path, content);
    payloads.push(`file://${path}`);
  }
  payloads.push(`${other}/dropped-link`);

  const header = await screenPoint(await one('the page header', headerPath));
  for (const [index, payload] of payloads.entries()) {
    // On a loaded machine the pointer can let go before the view has seen it arrive, and nothing is
    // dropped: the page is then still as it was, and the gesture is made again.
    for (let tries = 1; ; tries++) {
      await dropFromAnotherWindow(`drag source ${index}`, payload, header);
      try {
        await expectRefused(`a drop of ${payload}`, payload.startsWith('file:') ? 'file://' : other, 8000);
        break;
      } catch (failure) {
        await theNoteAsTyped(`no drop of ${payload}`);
        if (tries === 3) throw failure;
      }
    }
  }
  expect(asked).toEqual([]);

  // Where the page takes what is dropped, it still does: a link dropped into a field is its text.
  const search = await one('the patient search field', "//input[@placeholder = 'Kërko pacientë...']");
  await dropFromAnotherWindow('drag source into a field', `${other}/into-a-field`, await screenPoint(search));
  await waitFor('the dropped link in the field', async () =>
    (await app.session.execute<string>('return arguments[0].value', [{ [ELEMENT_KEY]: search }])).includes('/into-a-field'),
  );
  await app.session.clear(search);
}, 120_000);

it('stays on its origin whatever the page starts, and sends a followed link to the desktop', async () => {
  const ways: Array<[string, string]> = [
    ['location.href', `location.href = '${other}/href';`],
    ['location.replace', `location.replace('${other}/replace');`],
    [
      'a form post',
      `const form = document.createElement('form'); form.method = 'post'; form.action = '${other}/form';
       document.body.append(form); form.submit();`,
    ],
    [
      'a meta refresh',
      `const meta = document.createElement('meta'); meta.httpEquiv = 'refresh'; meta.content = '0;url=${other}/refresh';
       document.head.append(meta);`,
    ],
  ];
  for (const [how, script] of ways) {
    await app.session.execute(script);
    await expectRefused(how, other);
  }
  // An object URL of the application's origin, and a data: URL: the main frame shows neither.
  const shown: Array<[string, string, string]> = [
    ['an object URL', "location.href = URL.createObjectURL(new Blob(['<h1>a page</h1>'], { type: 'text/html' }));", 'blob'],
    ['a data: URL', "location.href = 'data:text/html,<h1>a page</h1>';", 'data'],
  ];
  for (const [how, script, destination] of shown) {
    await app.session.execute(script);
    await expectRefused(how, destination);
  }
  // The web view opens no window for a script by itself.
  await app.session.execute(`window.open('${other}/opened');`);
  await expectTheNoteKept('a window of its own');

  // A plain link and a middle click: the page stays, the link goes to the desktop.
  const link = await app.session.execute<Record<string, string>>(
    `const link = document.createElement('a'); link.href = '${other}/linked'; link.textContent = 'a link';
     link.style.cssText = 'position:fixed;left:300px;top:300px;font-size:30px;z-index:99999';
     document.body.append(link); return link;`,
  );
  const point = await screenPoint(link[ELEMENT_KEY]);
  for (const button of ['1', '2']) {
    await run('xdotool', ['mousemove', String(point[0]), String(point[1]), 'click', button, 'mousemove', '1279', '1023']);
    await expectRefused(`a click with button ${button} on a link`, other);
  }
  const opened = await waitFor('the recorder to be given both links', async () => {
    const lines = (await readFile(openedLog, 'utf8').catch(() => '')).trim().split('\n');
    return lines.length >= 2 && lines;
  });
  expect(opened).toEqual([`${other}/linked`, `${other}/linked`]);
  await app.session.execute("document.querySelector('a[href$=\"/linked\"]').remove();");
  expect(asked).toEqual([]);
}, 120_000);

it('reloads and steps back on no key', async () => {
  await app.session.click(await one('the first note field', '//textarea'));
  for (const keys of [['F5'], ['ctrl+r'], ['ctrl+shift+r'], ['alt+Left'], ['alt+Right']]) {
    await press(...keys);
    await expectTheNoteKept(`the keys ${keys.join(' ')}`);
  }
  // A click on the page's text outside any control leaves the focus on the page itself.
  await app.session.click(await one('the page header', headerPath));
  await waitFor('the focus to leave the field', () => app.session.execute<boolean>('return document.activeElement === document.body'));
  await press('BackSpace');
  await expectTheNoteKept('BackSpace outside a field');
}, 60_000);

const popupMenus = async () => (await run(join(shellBuild, 'dorvel_x_window'), ['menus'])).stdout.trim().split('\n').filter(Boolean);

// The words of the menu the web view pops up on a right click at the point, or null when none pops
// up. `shows` matches the words of a menu that must pop up: it is waited for until they are drawn.
// Where none must (null), the shell has decided on the menu once the page has had the click's
// contextmenu event and answered a script after it.
async function menuWordsAt(point: [number, number], name: string, shows: RegExp | null): Promise<string | null> {
  const menus = () => app.session.execute<number>(
    "if (window.__menus === undefined) { window.__menus = 0; addEventListener('contextmenu', () => window.__menus++, true); }" +
      ' return window.__menus;',
  );
  const before = await menus();
  await run('xdotool', ['mousemove', String(point[0]), String(point[1]), 'click', '3']);
  await waitFor(`the page to have the right click of ${name}`, async () => (await menus()) > before);
  if (shows) await waitFor(`the menu of ${name}`, async () => (await popupMenus()).length > 0);
  if ((await popupMenus()).length === 0) {
    await run('xdotool', ['mousemove', '1279', '1023']);
    return null;
  }
  const drawn = shows ?? /\w{3}/;
  const screen = join(outputDir, `${name}-screen.png`);
  const shot = join(outputDir, `${name}.png`);
  const words = await waitFor(`the words of ${name}`, async () => {
    await run('import', ['-window', 'root', screen]);
    await run('convert', [screen, '-crop', `420x420+${point[0]}+${point[1]}`, '+repage', '-resize', '200%', shot]);
    const { stdout } = await run('tesseract', [shot, '-', '--psm', '6'], { env: { ...process.env, OMP_THREAD_LIMIT: '1' } });
    const read = stdout.replace(/\s+/g, ' ');
    return drawn.test(read) && read;
  });
  await run('xdotool', ['key', 'Escape', 'mousemove', '1279', '1023']);
  await waitFor(`the menu of ${name} to close`, async () => (await popupMenus()).length === 0);
  return words;
}

it('keeps only the editing items of its menu', async () => {
  const field = await one('the first note field', '//textarea');
  await app.session.execute('arguments[0].select();', [{ [ELEMENT_KEY]: field }]);
  const editing = await menuWordsAt(await screenPoint(field), 'menu-on-the-note', /^(?=.*Cut)(?=.*Paste)/);
  expect(editing).toMatch(/Cut/);
  expect(editing).toMatch(/Paste/);

  const header = await menuWordsAt(await screenPoint(await one('the page header', headerPath)), 'menu-on-the-page', null);
  const link = await app.session.execute<Record<string, string>>(
    `const link = document.createElement('a'); link.href = '${other}/menu'; link.textContent = 'a link';
     link.style.cssText = 'position:fixed;left:300px;top:300px;font-size:30px;z-index:99999';
     document.body.append(link); return link;`,
  );
  const onLink = await menuWordsAt(await screenPoint(link[ELEMENT_KEY]), 'menu-on-a-link', null);
  for (const [where, words] of [['the page', header], ['a link', onLink]])
    expect([where, words ?? 'no menu']).not.toEqual([where, expect.stringMatching(/Open|Link|Back|Forward|Reload|Stop|Inspect/)]);
  await app.session.execute("document.querySelector('a[href$=\"/menu\"]').remove();");
  await theNoteAsTyped('the menus');
  expect(asked).toEqual([]);
}, 120_000);

import { readFile, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { launchBrowser, openApp, type TestBrowser } from './browser';
import { startHost, type TestHost } from './host';

interface Exposed {
  invoke: <T>(command: string, args?: object | Uint8Array, headers?: Record<string, string>) => Promise<T>;
}
declare const window: { __dorvel: Exposed; location: Location };

type Opened = { target: string }[];

let host: TestHost;
let browser: TestBrowser;

async function opened(): Promise<Opened> {
  const response = await fetch(`${host.url}/__test/opened`);
  return (await response.json()) as Opened;
}

beforeAll(async () => {
  host = await startHost();
  browser = await launchBrowser();
  // As the window adds it: before the page's own scripts, on every page.
  const script = await (await fetch(`${host.url}/__test/page-link.js`)).text();
  await browser.context.addInitScript({ content: script });
  await openApp(browser.page, host.url);
});

afterAll(async () => {
  await browser?.close();
  await host?.stop();
});

it('sends a target=_blank mailto: link to the opener and leaves a plain link to the page', async () => {
  const { page } = browser;
  await page.evaluate(() => {
    const add = (id: string, href: string, target?: string) => {
      const a = document.createElement('a');
      a.id = id;
      a.href = href;
      if (target) a.target = target;
      a.textContent = id;
      a.style.cssText = 'position:fixed;left:0;z-index:99999;display:block;padding:8px;background:#fff';
      a.style.top = id === 'mail' ? '0' : '40px';
      document.body.append(a);
    };
    add('mail', 'mailto:doctor@example.org?subject=Visit', '_blank');
    add('plain', `${window.location.origin}/#plain`);
  });

  await page.click('#plain');
  await page.waitForFunction(() => window.location.hash === '#plain');
  await page.click('#mail');
  await expect.poll(opened).toEqual([{ target: 'mailto:doctor@example.org?subject=Visit' }]);
  expect(browser.context.pages()).toHaveLength(1);
});

it('writes a page into the temporary directory and opens its file:// URL', async () => {
  const result = await browser.page.evaluate(async () => {
    const { invoke } = window.__dorvel;
    const dir = await invoke<string>('plugin:path|resolve_directory', { directory: 12 });
    const file = `${dir}/visit-Ana-Hoxha-2026-12-16.html`;
    const bytes = new TextEncoder().encode('<!doctype html><p>Ana Hoxha</p>');
    const written = await invoke('plugin:fs|write_file', bytes, { path: encodeURIComponent(file) });
    const url = `file://${file}`;
    const openedAnswer = await invoke('plugin:opener|open_url', { url });
    return { dir, written, openedAnswer, url };
  });
  expect(result.dir).toBe(host.tempDir);
  expect(result.written).toBeNull();
  expect(result.openedAnswer).toBeNull();
  const file = join(host.tempDir, 'visit-Ana-Hoxha-2026-12-16.html');
  expect(await readFile(file, 'utf8')).toBe('<!doctype html><p>Ana Hoxha</p>');
  expect((await stat(file)).mode & 0o777).toBe(0o600);
  expect(await opened()).toContainEqual({ target: result.url });
});

it('refuses a write outside the temporary directory and writes nothing', async () => {
  const outside = join(host.dataDir, 'escaped.html');
  const failures = await browser.page.evaluate(
    async ({ outside, temp }) => {
      const { invoke } = window.__dorvel;
      const bytes = new TextEncoder().encode('x');
      const write = (path: string) =>
        invoke('plugin:fs|write_file', bytes, { path: encodeURIComponent(path) }).catch((e: unknown) => e);
      return { outside: await write(outside), climbing: await write(`${temp}/../escaped.html`) };
    },
    { outside, temp: host.tempDir },
  );
  expect(failures).toEqual({
    outside: `forbidden path: ${outside}`,
    climbing: `forbidden path: ${host.tempDir}/../escaped.html`,
  });
  await expect(stat(outside)).rejects.toThrow();
});

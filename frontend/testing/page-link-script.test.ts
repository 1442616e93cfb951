// @vitest-environment jsdom
// The page-link script the shell adds to every page, run from its source in the shell.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';

const here = dirname(fileURLToPath(import.meta.url));
const source = readFileSync(join(here, '../../shell/src/plugins/opener/page_link_script.cpp'), 'utf8');
// The shell fills in the schemes it sends outside from their one list.
const schemes = /kOpenedLinkSchemes = \{([^}]*)\}/
  .exec(readFileSync(join(here, '../../shell/src/platform/link_schemes.hpp'), 'utf8'))?.[1]
  .match(/"[a-z]+"/g)
  ?.map((scheme) => `${scheme.slice(0, -1)}:"`)
  .join(', ');
const script = /R"JS\(([\s\S]*?)\)JS"/.exec(source)?.[1].replace('@PROTOCOLS@', schemes ?? '');

type Link = { href?: string; target?: string; inner?: boolean };
type Click = { button?: number; ctrlKey?: boolean; shiftKey?: boolean; metaKey?: boolean; altKey?: boolean };

const fetchMock = vi.fn((..._args: unknown[]) => Promise.resolve(new Response('null')));

function click(link: Link, init: Click = {}, prevent = false): MouseEvent {
  document.body.innerHTML = '';
  const a = document.createElement('a');
  if (link.href !== undefined) a.setAttribute('href', link.href);
  if (link.target) a.target = link.target;
  const span = document.createElement('span');
  a.append(span);
  document.body.append(a);
  // The page's own handler; the script listens later, on window.
  if (prevent) a.addEventListener('click', (e) => e.preventDefault(), { once: true });
  const event = new MouseEvent('click', { bubbles: true, cancelable: true, composed: true, button: 0, ...init });
  (link.inner ? span : a).dispatchEvent(event);
  return event;
}

describe('page-link script', () => {
  beforeAll(() => {
    expect(schemes).toBe('"http:", "https:", "mailto:", "tel:"');
    expect(script).toBeTruthy();
    vi.stubGlobal('fetch', fetchMock);
    (window as unknown as { __dorvelIpc: { token: string } }).__dorvelIpc = { token: 'tok-1' };
    window.eval(script!);
    // A second copy must not send every link twice.
    window.eval(script!);
  });
  beforeEach(() => fetchMock.mockClear());

  it('sends a target=_blank mailto: link to the opener instead of the web view', () => {
    const event = click({ href: 'mailto:doctor@example.org', target: '_blank' });
    expect(event.defaultPrevented).toBe(true);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    const [url, init] = fetchMock.mock.calls[0] as [string, RequestInit];
    expect(url).toBe(`${location.origin}/__ipc/plugin%3Aopener%7Copen_url`);
    expect(init.method).toBe('POST');
    expect((init.headers as Record<string, string>)['x-dorvel-ipc']).toBe('tok-1');
    expect(JSON.parse(init.body as string)).toEqual({ url: 'mailto:doctor@example.org' });
  });

  it.each([
    ['target=_blank https', { href: 'https://example.org/a', target: '_blank' }, {}, 'https://example.org/a'],
    ['Ctrl on a plain link', { href: 'https://example.org/b' }, { ctrlKey: true }, 'https://example.org/b'],
    ['Shift on a plain link', { href: 'tel:+355691234567' }, { shiftKey: true }, 'tel:+355691234567'],
    ['a click inside the link', { href: 'http://example.org/c', target: '_blank', inner: true }, {}, 'http://example.org/c'],
  ] as [string, Link, Click, string][])('sends %s', (_name, link, init, expected) => {
    const event = click(link, init);
    expect(event.defaultPrevented).toBe(true);
    expect(JSON.parse((fetchMock.mock.calls[0][1] as RequestInit).body as string)).toEqual({ url: expected });
  });

  it.each([
    ['a plain link', { href: 'https://example.org/' }, {}],
    ['a link without href', { target: '_blank' }, {}],
    ['another protocol', { href: 'ftp://example.org/x', target: '_blank' }, {}],
    ['the middle button', { href: 'https://example.org/', target: '_blank' }, { button: 1 }],
    ['Meta held', { href: 'https://example.org/', target: '_blank' }, { metaKey: true }],
    ['Alt held', { href: 'https://example.org/', target: '_blank' }, { altKey: true }],
  ] as [string, Link, Click][])('leaves %s to the web view', (_name, link, init) => {
    const event = click(link, init);
    expect(event.defaultPrevented).toBe(false);
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('leaves a click the page already handled', () => {
    click({ href: 'mailto:a@example.org', target: '_blank' }, {}, true);
    expect(fetchMock).not.toHaveBeenCalled();
  });
});

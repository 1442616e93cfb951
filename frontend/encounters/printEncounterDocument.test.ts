import { afterEach, describe, expect, it, vi } from 'vitest';
import { fileUrlOf, pathIn, printEncounterDocument } from './printEncounterDocument';
import { fullClinic, fullSnapshot } from './testing/snapshots';

const calls = vi.hoisted(() => [] as string[]);
const resolveDirectory = vi.hoisted(() => vi.fn());
const writeFile = vi.hoisted(() => vi.fn());
const openUrl = vi.hoisted(() => vi.fn());
vi.mock('../bridge/path', () => ({ TEMP_DIRECTORY: 12, resolveDirectory }));
vi.mock('../bridge/fs', () => ({ writeFile }));
vi.mock('../bridge/opener', () => ({ openUrl }));
vi.mock('../data', () => ({ loadClinicProfile: async () => fullClinic }));

afterEach(() => {
  calls.length = 0;
  vi.resetAllMocks();
});

function shellWith(directory: string) {
  resolveDirectory.mockImplementation(async (code: number) => {
    calls.push(`resolve ${code}`);
    return directory;
  });
  writeFile.mockImplementation(async (path: string) => {
    calls.push(`write ${path}`);
  });
  openUrl.mockImplementation(async (url: string) => {
    calls.push(`open ${url}`);
  });
}

describe('printEncounterDocument', () => {
  it.each(['/tmp', '/tmp/', '/tmp//'])('writes the page into %j with one "/" and opens its file URL', async (directory) => {
    shellWith(directory);
    await printEncounterDocument(fullSnapshot());
    const path = '/tmp/visit-Arbër-Hoxha-2026-03-05.html';
    expect(calls).toEqual(['resolve 12', `write ${path}`, `open file:///tmp/visit-Arb%C3%ABr-Hoxha-2026-03-05.html`]);
  });

  it('takes the file name\'s date as given when the caller knows it from storage', async () => {
    shellWith('/tmp');
    await printEncounterDocument(fullSnapshot(), { fileDate: '2026-03-06' });
    expect(calls[1]).toBe('write /tmp/visit-Arbër-Hoxha-2026-03-06.html');
  });

  it('writes the wrapper page, UTF-8, around the PDF', async () => {
    shellWith('/tmp');
    await printEncounterDocument(fullSnapshot());
    const page = new TextDecoder().decode(writeFile.mock.calls[0][1] as Uint8Array);
    expect(page.startsWith('<!DOCTYPE html><html><head><meta charset="utf-8"><title>Arbër Hoxha — Visit</title>')).toBe(
      true,
    );
    expect(page).not.toContain('\n');
    const base64 = /src="data:application\/pdf;base64,([A-Za-z0-9+/=]+)"/.exec(page)![1];
    expect(Buffer.from(base64, 'base64').subarray(0, 5).toString('latin1')).toBe('%PDF-');
  });

  it('ends with the first failure and opens nothing after a refused write', async () => {
    shellWith('/tmp');
    writeFile.mockRejectedValue('forbidden path: /tmp/x');
    await expect(printEncounterDocument(fullSnapshot())).rejects.toBe('forbidden path: /tmp/x');
    expect(openUrl).not.toHaveBeenCalled();
  });
});

describe('the page path and its URL', () => {
  it.each([
    ['/tmp', '/tmp/visit-A.html', 'file:///tmp/visit-A.html'],
    ['/var/tmp/my dir#1?', '/var/tmp/my dir#1?/visit-A.html', 'file:///var/tmp/my%20dir%231%3F/visit-A.html'],
    ['/home/đ/ë/', '/home/đ/ë/visit-A.html', 'file:///home/%C4%91/%C3%AB/visit-A.html'],
    ['/', '/visit-A.html', 'file:///visit-A.html'],
  ])('%j', (directory, path, url) => {
    expect(pathIn(directory, 'visit-A.html')).toBe(path);
    expect(fileUrlOf(path)).toBe(url);
    expect(decodeURIComponent(new URL(url).pathname)).toBe(path);
  });
});

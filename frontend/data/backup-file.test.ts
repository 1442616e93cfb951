import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useServiceOnHost } from './testing/service';

vi.mock('../bridge/invoke', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../bridge/invoke')>();
  return { ...actual, invoke: vi.fn(actual.invoke) };
});

// East of UTC: half past midnight here is still the previous day in UTC.
process.env.TZ = 'Europe/Tirane';

const loaded = useServiceOnHost(async ({ service }) => {
  await service.addPatient({
    firstName: 'Ana', lastName: 'Hoxha', personalNumber: 'J1', dateOfBirth: '1990-04-12', gender: 'female', phone: '069', city: 'Tirana',
  });
});

interface Download {
  href: string;
  download: string;
  clicks: number;
  text?: Promise<string>;
  type?: string;
  revokedAfterClick: boolean;
}

// The parts of the web view that saving touches: a picker when offered, links and object addresses.
function stubWebView(picker?: (options: unknown) => Promise<unknown>): Download[] {
  const downloads: Download[] = [];
  const blobs = new Map<string, Blob>();
  vi.stubGlobal('window', picker ? { showSaveFilePicker: picker } : {});
  vi.stubGlobal('document', {
    createElement: (tag: string) => {
      expect(tag).toBe('a');
      const link: Download = { href: '', download: '', clicks: 0, revokedAfterClick: false };
      downloads.push(link);
      return Object.assign(link, {
        click() {
          link.clicks += 1;
          const blob = blobs.get(link.href)!;
          link.text = blob.text();
          link.type = blob.type;
        },
      });
    },
  });
  vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
    const url = `blob:test/${blobs.size}`;
    blobs.set(url, blob as Blob);
    return url;
  });
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation((url) => {
    for (const link of downloads) if (link.href === url && link.clicks === 1) link.revokedAfterClick = true;
  });
  return downloads;
}

function pickerWriting(into: { text: string; closed: boolean; options?: unknown }) {
  return vi.fn(async (options: unknown) => {
    into.options = options;
    return {
      createWritable: async () => ({
        write: async (data: string | Blob) => {
          into.text += typeof data === 'string' ? data : await data.text();
        },
        close: async () => {
          into.closed = true;
        },
      }),
    };
  });
}

describe('saving the backup file', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2025, 0, 15, 0, 30));
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it('writes the document through the picker under the UTC date of the export', async () => {
    const written = { text: '', closed: false, options: undefined as unknown };
    const downloads = stubWebView(pickerWriting(written));
    expect(await loaded.service.exportBackupFile()).toBe(true);
    expect(written.options).toEqual({
      suggestedName: 'velmorast-backup-2025-01-14.json',
      types: [{ description: 'JSON backup', accept: { 'application/json': ['.json'] } }],
    });
    expect(written.closed).toBe(true);
    const document = JSON.parse(written.text);
    expect(document).toMatchObject({ version: '1.0', exportedAt: '2025-01-14T23:30:00.000Z', app: 'velmorast-v2' });
    expect(written.text).toBe(JSON.stringify(document, null, 2));
    expect(written.text.endsWith('}')).toBe(true);
    expect(document.data.patients).toHaveLength(1);
    expect(downloads).toEqual([]);
  });

  it('answers false and saves nothing when the user dismisses the picker', async () => {
    const downloads = stubWebView(async () => {
      throw new DOMException('The user aborted a request.', 'AbortError');
    });
    expect(await loaded.service.exportBackupFile()).toBe(false);
    expect(downloads).toEqual([]);
  });

  it.each([
    ['offers no picker', undefined],
    ['fails to write', async () => Promise.reject(new DOMException('denied', 'NotAllowedError'))],
  ])('downloads the same text when the web view %s', async (_, picker) => {
    const downloads = stubWebView(picker);
    expect(await loaded.service.exportBackupFile()).toBe(true);
    expect(downloads).toHaveLength(1);
    const [link] = downloads;
    expect(link).toMatchObject({ download: 'velmorast-backup-2025-01-14.json', clicks: 1, type: 'application/json', revokedAfterClick: true });
    const text = await link.text!;
    expect(text).toBe(JSON.stringify(JSON.parse(text), null, 2));
    expect(JSON.parse(text).data.patients[0].personal_number).toBe('J1');
  });
});

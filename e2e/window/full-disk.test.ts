// A download onto a full disk: the notice names the reason in the screens' language, and nothing
// of the download stays behind. The run's download folder is a small memory file system, mounted
// in a mount namespace of the run's own, which the driver and the application run in.
import { execFile } from 'node:child_process';
import { readdir, statfs } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { windowId, wordsOn } from './desktop';
import { processesOf } from './processes';
import { startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

const run = promisify(execFile);
const smallDownloads = [
  'unshare', '--map-root-user', '--mount', 'sh', '-c',
  'mkdir -p "$HOME/Downloads" && mount -t tmpfs -o size=256k tmpfs "$HOME/Downloads" && exec "$@"', 'small-downloads',
];

let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('full-disk', undefined, smallDownloads);
});

afterAll(async () => {
  await app?.driver.stop();
});

it('says that the disk is full, in Albanian, and leaves nothing in the download folder', async () => {
  // Resting over the notice keeps it shown while it is read.
  await run('xdotool', ['mousemove', '--window', await windowId(), '400', '580']);
  // As the application offers a PDF: an object URL clicked through a link that names the file.
  await app.session.execute(`
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([new Uint8Array(2 << 20)], { type: 'application/pdf' }));
    link.download = 'visit.pdf';
    document.body.append(link);
    link.click();
    link.remove();`);
  // Two lines, the name's and the reason's; the page's words beside the notice may run into them.
  // The notice slides in: it is read until both lines show.
  const notice = /d.shtoi: visit\.pdf .*Nuk ka vend t. mjaftuesh.m n. disk\./;
  await waitFor(
    'the notice of the failed download with its reason',
    async () => notice.test(await wordsOn('full-disk-notice', 'bottom')),
    60000,
  );
  // The download folder as the application sees it, through its own mount namespace.
  const [shell] = await processesOf(app.driver.home, 'dorvel-automation');
  const downloads = `/proc/${shell}/root${join(app.driver.home, 'Downloads')}`;
  const { blocks, bsize } = await statfs(downloads);
  expect(blocks * bsize).toBe(256 * 1024);
  expect(await readdir(downloads)).toEqual([]);
});

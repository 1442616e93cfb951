// Ctrl+Q while an update downloads slowly: the download is dropped, its folder cleared, and the
// process ends within 2 s. The plain build asks https://127.0.0.1:9 for updates and trusts the
// system's certificate store, so the application runs in a user, network and mount namespace of
// the run's own: its loopback has the slow endpoint on port 9, and the store is the test's CA.
import { cp, mkdir, mkdtemp, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { makeCertificates } from '../browser/updateEndpoint';
import { startPlain, type PlainRun } from './plainWindow';
import { shellBuild } from './window';
import { waitFor } from './wait';

const server = join(import.meta.dirname, 'slow_update_server.mjs');
const namespace = `dir=$1; server=$2; shift 2
ip link set lo up && mount --bind "$dir/ca.pem" /etc/ssl/certs/ca-certificates.crt || exit 1
mkfifo "$dir/ready" || exit 1
node "$server" "$dir" &
endpoint=$!
read listening < "$dir/ready"
"$@"; code=$?
kill $endpoint; wait $endpoint
exit $code`;

let app: PlainRun;
let work: string;

// The folders an update works in lie beside the install folder. Every start's check clears
// those it finds, so the application runs from an install folder of this test's own, not the
// build's shell/, which the window tests running beside it start from.
const installParent = () => join(work, 'install');
const workFolders = async () => (await readdir(installParent())).filter((name) => name.startsWith('.shell.'));

async function ownInstall(): Promise<string> {
  const install = join(installParent(), 'shell');
  await mkdir(install, { recursive: true });
  await cp(join(shellBuild, 'dorvel'), join(install, 'dorvel'));
  await cp(join(shellBuild, 'web-process'), join(install, 'web-process'), { recursive: true });
  return join(install, 'dorvel');
}

beforeAll(async () => {
  work = await mkdtemp(join(tmpdir(), 'dorvel-quit-update-'));
  await makeCertificates(work);
  const wrapper = ['unshare', '--map-root-user', '--net', '--mount', 'sh', '-c', namespace, 'update-namespace', work, server];
  app = await startPlain('quit-during-update', undefined, wrapper, await ownInstall());
});

afterAll(async () => {
  await app?.stop();
  await rm(work, { recursive: true, force: true });
});

it('drops the download and ends within 2 s of Ctrl+Q', async () => {
  // "Përditëso tani": the reading may take its "ë" for another letter.
  await app.waitForScreen('the update offer', (words) => /P.rdit.so tani/.test(words));
  await app.press(['Return']);
  await waitFor('the archive to be asked for', async () => (await readdir(work)).includes('asked'));
  await app.waitForScreen('the download under way', (words) => words.includes('Duke shkarkuar'));
  await waitFor("the download's folder", async () => (await workFolders()).length === 1);

  await app.press(['ctrl+q']);
  expect(await app.exitCode(2000)).toBe(0);
  expect(await workFolders()).toEqual([]);
}, 240_000);

// A local HTTPS update endpoint whose offered version a test can change. Its archive is signed
// with a key made here, not the one the host trusts, so every installation fails verification.
import { execFileSync } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:https';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export interface UpdateEndpoint {
  // Options for startHost: the endpoint, its CA and a folder an install may replace.
  hostArgs: string[];
  // The folder an install would replace, holding one file "dorvel" with the text "installed".
  installDir: string;
  archiveLength: number;
  offer(version: string): void;
  // Sends the next archives' first half and the rest only once the answer is called.
  holdArchive(): () => void;
  close(): Promise<void>;
}

function run(command: string, args: string[]): void {
  execFileSync(command, args, { stdio: 'ignore' });
}

// A CA (ca.pem) and a certificate for 127.0.0.1 that it signed (server.pem, server.key) in `dir`.
export async function makeCertificates(dir: string): Promise<void> {
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  await writeFile(join(dir, 'server.ext'), 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n');
  run('openssl', ['req', '-x509', ...ec, '-keyout', join(dir, 'ca.key'), '-out', join(dir, 'ca.pem'), '-days', '2',
    '-subj', '/CN=Dorvel e2e CA', '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign']);
  run('openssl', ['req', ...ec, '-keyout', join(dir, 'server.key'), '-out', join(dir, 'server.csr'), '-subj', '/CN=127.0.0.1']);
  run('openssl', ['x509', '-req', '-in', join(dir, 'server.csr'), '-CA', join(dir, 'ca.pem'), '-CAkey', join(dir, 'ca.key'),
    '-CAcreateserial', '-out', join(dir, 'server.pem'), '-days', '2', '-extfile', join(dir, 'server.ext')]);
}

async function makeForeignSignedArchive(dir: string): Promise<{ archive: Buffer; signature: string }> {
  await mkdir(join(dir, 'app', 'dorvel'), { recursive: true });
  // Large enough to arrive in several chunks.
  await writeFile(join(dir, 'app', 'dorvel', 'dorvel'), 'x'.repeat(200_000));
  run('tar', ['-czf', join(dir, 'update.tar.gz'), '-C', join(dir, 'app'), 'dorvel']);
  run('minisign', ['-G', '-W', '-f', '-p', join(dir, 'key.pub'), '-s', join(dir, 'key.sec')]);
  run('minisign', ['-S', '-s', join(dir, 'key.sec'), '-m', join(dir, 'update.tar.gz'), '-x', join(dir, 'update.sig')]);
  return {
    archive: await readFile(join(dir, 'update.tar.gz')),
    signature: (await readFile(join(dir, 'update.sig'))).toString('base64'),
  };
}

export async function startUpdateEndpoint(): Promise<UpdateEndpoint> {
  const work = await mkdtemp(join(tmpdir(), 'dorvel-e2e-endpoint-'));
  await makeCertificates(work);
  const { archive, signature } = await makeForeignSignedArchive(work);
  const installDir = join(work, 'installed', 'dorvel');
  await mkdir(installDir, { recursive: true });
  await writeFile(join(installDir, 'dorvel'), 'installed');
  let version = '1.9.0';
  let held = Promise.resolve();

  const server = createServer(
    { key: await readFile(join(work, 'server.key')), cert: await readFile(join(work, 'server.pem')) },
    (request, response) => {
      const base = `https://127.0.0.1:${(server.address() as AddressInfo).port}`;
      if (request.url === '/latest.json') {
        const download = { url: `${base}/update.tar.gz`, signature };
        response.writeHead(200, { 'content-type': 'application/json' }).end(
          JSON.stringify({ version, notes: 'Test release', pub_date: '2026-12-01T10:00:00Z', platforms: { 'linux-x86_64': download } }),
        );
      } else if (request.url === '/update.tar.gz') {
        const half = Math.floor(archive.length / 2);
        response.writeHead(200, { 'content-type': 'application/gzip', 'content-length': archive.length });
        response.write(archive.subarray(0, half));
        void held.then(() => response.end(archive.subarray(half)));
      } else {
        response.writeHead(404).end();
      }
    },
  );
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const port = (server.address() as AddressInfo).port;

  return {
    hostArgs: [
      '--update-endpoint', `https://127.0.0.1:${port}/latest.json`,
      '--ca-file', join(work, 'ca.pem'),
      '--install-dir', installDir,
    ],
    installDir,
    archiveLength: archive.length,
    offer(offered) {
      version = offered;
    },
    holdArchive() {
      let release = () => {};
      held = new Promise((done) => (release = done));
      return () => {
        release();
        held = Promise.resolve();
      };
    },
    async close() {
      await new Promise((done) => server.close(done));
      await rm(work, { recursive: true, force: true });
    },
  };
}

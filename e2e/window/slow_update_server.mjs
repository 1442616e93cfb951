// The update endpoint the plain build is made with, https://127.0.0.1:9, inside the network
// namespace of a window test: it offers version 2.0.0 and sends its archive slowly, 2 kB every
// 100 ms of 10 MB announced. Writes "listening" to <dir>/ready once it listens, and creates
// <dir>/asked when the archive is asked for.
import { readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { join } from 'node:path';

const dir = process.argv[2];
const base = 'https://127.0.0.1:9';
const manifest = JSON.stringify({
  version: '2.0.0',
  notes: 'Test release',
  pub_date: '2026-12-01T10:00:00Z',
  platforms: { 'linux-x86_64': { url: `${base}/update.tar.gz`, signature: 'c2lnbmF0dXJl' } },
});

const server = createServer(
  { key: readFileSync(join(dir, 'server.key')), cert: readFileSync(join(dir, 'server.pem')) },
  (request, response) => {
    if (request.url === '/storage/v1/object/public/updates/latest.json') {
      response.writeHead(200, { 'content-type': 'application/json' }).end(manifest);
    } else if (request.url === '/update.tar.gz') {
      writeFileSync(join(dir, 'asked'), '');
      response.writeHead(200, { 'content-type': 'application/gzip', 'content-length': 10_000_000 });
      const pace = setInterval(() => response.write(Buffer.alloc(2000)), 100);
      response.on('close', () => clearInterval(pace));
    } else {
      response.writeHead(404).end();
    }
  },
);
server.listen(9, '127.0.0.1', () => writeFileSync(join(dir, 'ready'), 'listening\n'));

// A stand-in analytics service on 127.0.0.1: keeps every usage event the shell posts and lets the
// bench wait for the first one that matches.
import { createServer } from 'node:http';

export async function startRecorder() {
  const events = [];
  const waiters = new Set();
  const server = createServer((request, response) => {
    let body = '';
    request.on('data', (chunk) => (body += chunk));
    request.on('end', () => {
      if (request.method === 'POST' && request.url === '/api/v0/events') {
        for (const event of JSON.parse(body)) events.push(event);
        for (const waiter of waiters) waiter();
      }
      response.writeHead(200).end();
    });
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', () => done(undefined)));

  // Resolves with the first recorded event since `from` (an index) that `match` accepts.
  const waitFor = (match, from, timeoutMs) =>
    new Promise((done, fail) => {
      const check = () => {
        const found = events.slice(from).find(match);
        if (!found) return;
        finish();
        done(found);
      };
      const timer = setTimeout(() => {
        finish();
        fail(new Error(`no matching usage event within ${timeoutMs} ms`));
      }, timeoutMs);
      const finish = () => {
        clearTimeout(timer);
        waiters.delete(check);
      };
      waiters.add(check);
      check();
    });

  return {
    url: `http://127.0.0.1:${/** @type {import('node:net').AddressInfo} */ (server.address()).port}`,
    mark: () => events.length,
    waitFor,
    close: () => new Promise((done) => server.close(done)),
  };
}

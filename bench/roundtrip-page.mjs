// Median time of `select 1` from the page in Chromium through the test host.
// Prints "page_median_us <value>".
import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

const rounds = Number(process.argv[2] ?? 2000);
const root = resolve(import.meta.dirname, '..');

async function startHost() {
  const dataDir = await mkdtemp(join(tmpdir(), 'dorvel-bench-data-'));
  const child = spawn(join(root, 'build/shell/dorvel-test-host'), ['--port', '0', '--data-dir', dataDir], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((done, fail) => {
    createInterface({ input: child.stdout }).on('line', (line) => {
      const match = /^listening on (\S+)$/.exec(line);
      if (match) done(match[1]);
    });
    child.once('exit', (code) => fail(new Error(`test host ended with ${code}`)));
  });
  const stop = async () => {
    const ended = new Promise((done) => child.once('exit', done));
    child.kill('SIGTERM');
    await ended;
    await rm(dataDir, { recursive: true, force: true });
  };
  return { url, stop };
}

const host = await startHost();
const profile = await mkdtemp(join(tmpdir(), 'dorvel-bench-profile-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(`${host.url}/`);
  await page.waitForFunction(() => window.__dorvel !== undefined);
  const median = await page.evaluate(async (count) => {
    const { sql } = window.__dorvel;
    const db = await sql.load('sqlite:bench.db');
    const micros = [];
    for (let i = 0; i < count; i++) {
      const start = performance.now();
      await sql.select(db, 'select 1');
      micros.push((performance.now() - start) * 1000);
    }
    micros.sort((a, b) => a - b);
    return micros[Math.floor(micros.length / 2)];
  }, rounds);
  console.log(`page_median_us ${median}`);
} finally {
  await context.close();
  await rm(profile, { recursive: true, force: true });
  await host.stop();
}

// `select 1` from the page in Chromium through the test host: the same bridge over HTTP.
import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

async function startHost(exe) {
  const dataDir = await mkdtemp(join(tmpdir(), 'dorvel-bench-data-'));
  const child = spawn(exe, ['--port', '0', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'inherit'] });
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

// Mean microseconds per call over `rounds` calls.
export async function chromiumRoundTripUs(hostExe, rounds) {
  const host = await startHost(hostExe);
  const profile = await mkdtemp(join(tmpdir(), 'dorvel-bench-profile-'));
  try {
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
      return await page.evaluate(async (count) => {
        const { sql } = window.__dorvel;
        const db = await sql.load('sqlite:bench.db');
        const start = performance.now();
        for (let i = 0; i < count; i++) await sql.select(db, 'select 1');
        return ((performance.now() - start) * 1000) / count;
      }, rounds);
    } finally {
      await context.close();
    }
  } finally {
    await rm(profile, { recursive: true, force: true });
    await host.stop();
  }
}

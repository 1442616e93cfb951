import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const HOST_BINARY = fileURLToPath(new URL('../../../build/shell/dorvel-test-host', import.meta.url));
const READY = /^listening on (http:\/\/127\.0\.0\.1:\d+)$/;

export interface TestHost {
  baseUrl: string;
  dataDir: string;
  stop(): Promise<void>;
}

// The real shell bridge and SQL plug-in over HTTP, on a fresh data directory.
export async function startTestHost(): Promise<TestHost> {
  const dataDir = await mkdtemp(join(tmpdir(), 'dorvel-data-'));
  const child = spawn(HOST_BINARY, ['--port', '0', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const baseUrl = await waitUntilListening(child);
    return {
      baseUrl,
      dataDir,
      stop: async () => {
        await stopProcess(child);
        await rm(dataDir, { recursive: true, force: true });
      },
    };
  } catch (failure) {
    await stopProcess(child);
    await rm(dataDir, { recursive: true, force: true });
    throw failure;
  }
}

function waitUntilListening(child: ChildProcess): Promise<string> {
  return new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout! });
    lines.on('line', (line) => {
      const ready = READY.exec(line.trim());
      if (ready) resolve(ready[1]);
    });
    child.once('error', reject);
    child.once('exit', (code) => reject(new Error(`test host exited with code ${code} before listening`)));
  });
}

function stopProcess(child: ChildProcess): Promise<void> {
  const gone = child.pid === undefined || child.exitCode !== null || child.signalCode !== null;
  if (gone) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', () => resolve());
    child.kill('SIGTERM');
  });
}

// Starts the test host on a free port with fresh data and temporary folders, and stops it.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { exited } from '../processGroup.mjs';

export const hostExecutable = resolve(import.meta.dirname, '../../build/shell/dorvel-test-host');

export interface TestHost {
  url: string;
  dataDir: string;
  tempDir: string;
  stop(): Promise<void>;
}

function waitForListening(child: ChildProcess): Promise<string> {
  return new Promise((resolveUrl, reject) => {
    let stderr = '';
    child.stderr!.on('data', (chunk: Buffer) => (stderr += chunk.toString()));
    const lines = createInterface({ input: child.stdout! });
    lines.on('line', (line) => {
      const match = /^listening on (http:\/\/\S+)$/.exec(line);
      if (match) resolveUrl(match[1]);
    });
    child.once('exit', (code) => reject(new Error(`test host ended (${code}) before listening: ${stderr}`)));
    child.once('error', reject);
  });
}

// `extraArgs` carries options that later scenarios need (update endpoint and the like).
export async function startHost(extraArgs: string[] = []): Promise<TestHost> {
  const dataDir = await mkdtemp(join(tmpdir(), 'dorvel-e2e-data-'));
  const tempDir = await mkdtemp(join(tmpdir(), 'dorvel-e2e-temp-'));
  const child = spawn(hostExecutable, ['--port', '0', '--data-dir', dataDir, '--temp-dir', tempDir, ...extraArgs], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const cleanUp = async () => {
    await rm(dataDir, { recursive: true, force: true });
    await rm(tempDir, { recursive: true, force: true });
  };
  try {
    const url = await waitForListening(child);
    return {
      url,
      dataDir,
      tempDir,
      async stop() {
        const done = exited(child);
        child.kill('SIGTERM');
        await done;
        await cleanUp();
      },
    };
  } catch (error) {
    child.kill('SIGKILL');
    await exited(child);
    await cleanUp();
    throw error;
  }
}

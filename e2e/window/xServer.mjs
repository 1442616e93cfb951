// @ts-check
// An X server of a run's own, so that real-window runs go side by side without sharing a screen,
// the focus or the pointer. The server takes a free display itself and says which, so two started
// at once never reach for the same one. No reset between its clients: one window of a run may
// start while another ends.
import { spawn } from 'node:child_process';
import { exited } from '../processGroup.mjs';

/** @returns {Promise<{ display: string, stop: () => Promise<void> }>} */
export async function startXServer() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-noreset', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  let said = '';
  server.stderr?.on('data', (chunk) => (said += chunk));
  const number = await new Promise((done, fail) => {
    let out = '';
    server.stdio[3]?.on('data', (chunk) => {
      out += chunk;
      if (out.includes('\n')) done(out.trim());
    });
    server.once('exit', (code) => fail(new Error(`Xvfb ended with ${code} before it named its display: ${said}`)));
  });
  // Ended by a signal it handles, the server removes its lock and socket files.
  const stop = async () => {
    server.kill('SIGTERM');
    await exited(server);
  };
  return { display: `:${number}`, stop };
}

// Runs a native bench tool and reads its "name value" lines.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

/** @returns {Promise<Record<string, number>>} */
export async function tool(exe, args) {
  const { stdout } = await run(exe, args, { timeout: 600000, maxBuffer: 1 << 20 });
  /** @type {Record<string, number>} */
  const values = {};
  for (const line of stdout.split('\n')) {
    const [name, value] = line.trim().split(/\s+/);
    if (name && value !== undefined) values[name] = Number(value);
  }
  return values;
}

// Modes in octal, as `ls -l` and `chmod` give them: what the application saves or writes for the
// user is the user's alone.
import { stat } from 'node:fs/promises';
import { join } from 'node:path';

export async function modeOf(path: string): Promise<string> {
  return ((await stat(path)).mode & 0o7777).toString(8);
}

// The folder of this account's own that the application makes in the system's temporary one.
export function ownTempDir(systemTemp: string): string {
  return join(systemTemp, `com.maelwick.dorvel-${process.getuid!()}`);
}

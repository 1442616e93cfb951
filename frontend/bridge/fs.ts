// Typed call of the file-system plug-in.
import { invoke } from './invoke';

// Creates the file, or empties and rewrites it, whole. The path travels percent-encoded in a header.
export async function writeFile(path: string, bytes: Uint8Array): Promise<void> {
  await invoke<null>('plugin:fs|write_file', bytes, { path: encodeURIComponent(path) });
}

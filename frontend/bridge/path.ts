// Typed call of the shell's path group.
import { invoke } from './invoke';

// The base directory code of the temporary directory, the only place the page may write files.
export const TEMP_DIRECTORY = 12;

// The directory's path as the system reports it; it need not end in "/".
export function resolveDirectory(directory: number): Promise<string> {
  return invoke<string>('plugin:path|resolve_directory', { directory });
}

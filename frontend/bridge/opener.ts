// Typed call of the opener plug-in.
import { invoke } from './invoke';

// Opens the URL with the system's default application; does not wait for that application.
export async function openUrl(url: string): Promise<void> {
  await invoke<null>('plugin:opener|open_url', { url });
}

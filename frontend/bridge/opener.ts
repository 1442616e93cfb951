import { invoke } from './invoke';

// Opens a URL (http, https, mailto, tel, file) in the system's default application.
export async function openUrl(url: string): Promise<void> {
  await invoke('plugin:opener|open_url', { url });
}

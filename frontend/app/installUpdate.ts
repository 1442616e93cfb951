import { Channel } from '../bridge/channel';
import { invoke } from '../bridge/invoke';
import type { UpdateOffer, UpdateProgress } from './updateOffer';

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength?: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

// Completes once the update is installed and the restart requested; fails with either command's failure.
export async function installUpdate(
  offer: UpdateOffer,
  onProgress: (progress: UpdateProgress) => void,
): Promise<void> {
  let downloaded = 0;
  let total: number | null = null;
  const onEvent = new Channel<DownloadEvent>((message) => {
    if (message.event === 'Started') total = message.data.contentLength ?? null;
    if (message.event === 'Progress') downloaded += message.data.chunkLength;
    onProgress({ downloaded, total });
  });
  await invoke('plugin:updater|download_and_install', { rid: offer.rid, onEvent });
  await invoke('plugin:process|restart', {});
}

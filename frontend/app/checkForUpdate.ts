import { invoke } from '../bridge/invoke';
import type { UpdateOffer } from './updateOffer';

// Never fails: an offline start or a bad manifest simply offers nothing.
export async function checkForUpdate(): Promise<UpdateOffer | null> {
  try {
    const answer = await invoke<UpdateOffer | null>('plugin:updater|check', {});
    if (answer === null) return null;
    const { rid, currentVersion, version, date, body, rawJson } = answer;
    return { rid, currentVersion, version, date, body, rawJson };
  } catch (error) {
    console.warn('[updater] check failed:', error);
    return null;
  }
}

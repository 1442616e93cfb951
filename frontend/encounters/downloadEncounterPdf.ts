import { loadClinicProfile } from '../data';
import { offerDownload } from '../shared/offerDownload';
import { encounterPdf } from './encounterPdf';
import type { EncounterSnapshot } from './encounterSnapshot';
import { visitFileStem } from './visitFileStem';

export async function downloadEncounterPdf(snapshot: EncounterSnapshot): Promise<void> {
  const clinic = await loadClinicProfile();
  const bytes = await encounterPdf(snapshot, clinic);
  offerDownload(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: 'application/pdf' }), `${visitFileStem(snapshot)}.pdf`);
}

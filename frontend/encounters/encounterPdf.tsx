import type { ReactElement } from 'react';
import type { DocumentProps } from '@react-pdf/renderer';
import type { ClinicProfile } from '../data';
import { pdfBlob } from '../shared/pdfBlob';
import { preparePdfToolkit } from '../shared/preparePdfToolkit';
import type { EncounterSnapshot } from './encounterSnapshot';

// Draws the encounter document into PDF bytes; the document and the toolkit load with the first PDF,
// unless the screen readied them at idle.
export async function encounterPdf(snapshot: EncounterSnapshot, clinic: ClinicProfile): Promise<Uint8Array> {
  const blob = await pdfBlob(() =>
    import('./EncounterDocument').then(
      // The component draws a <Document> at its root.
      ({ EncounterDocument }) => (<EncounterDocument snapshot={snapshot} clinic={clinic} />) as ReactElement<DocumentProps>,
    ),
  );
  return new Uint8Array(await blob.arrayBuffer());
}

// What the first encounter PDF would otherwise wait for: its document module and the toolkit.
export function prepareEncounterPdf(): Promise<unknown> {
  return Promise.all([import('./EncounterDocument'), preparePdfToolkit()]);
}

import type { ReactElement } from 'react';
import type { DocumentProps } from '@react-pdf/renderer';
import type { DocumentInputs } from './documentRequest';

// The document of a request as a React element; each module is loaded with its first document.
async function documentElement(inputs: DocumentInputs): Promise<ReactElement<DocumentProps>> {
  switch (inputs.kind) {
    case 'history': {
      const { PatientHistoryDocument } = await import('../patients/PatientHistoryDocument');
      return PatientHistoryDocument(inputs);
    }
    case 'encounter': {
      const { EncounterDocument } = await import('../encounters/EncounterDocument');
      // The component draws a <Document> at its root.
      return (<EncounterDocument snapshot={inputs.snapshot} clinic={inputs.clinic} />) as ReactElement<DocumentProps>;
    }
    case 'specimen': {
      const { Specimen } = await import('./Specimen');
      return <Specimen />;
    }
  }
}

// Lays out and renders one document into PDF bytes, in the labels' language already set.
export async function drawDocument(inputs: DocumentInputs): Promise<Uint8Array<ArrayBuffer>> {
  const [{ pdf }, { registerDocumentFonts }, document] = await Promise.all([
    import('@react-pdf/renderer'),
    import('../shared/documentFonts'),
    documentElement(inputs),
  ]);
  registerDocumentFonts();
  const blob = await pdf(document).toBlob();
  return new Uint8Array(await blob.arrayBuffer());
}

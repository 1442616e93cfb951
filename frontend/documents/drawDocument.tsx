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
  }
}

// Lays out and renders one document into PDF bytes, in the labels' language already set. The bytes
// are gathered from the toolkit's stream rather than through a Blob: in a worker, the engine hands
// each Blob of many parts to the page's thread to register, and the window would wait for that.
export async function drawDocument(inputs: DocumentInputs): Promise<Uint8Array<ArrayBuffer>> {
  const [{ pdf }, { registerDocumentFonts }, document] = await Promise.all([
    import('@react-pdf/renderer'),
    import('../shared/documentFonts'),
    documentElement(inputs),
  ]);
  await registerDocumentFonts();
  const stream = await pdf(document).toBuffer();
  const chunks: Uint8Array[] = [];
  await new Promise((done, failed) => {
    stream.on('data', (chunk: Uint8Array | ArrayBuffer) => chunks.push(chunk instanceof Uint8Array ? chunk : new Uint8Array(chunk)));
    stream.on('end', done);
    stream.on('error', failed);
  });
  return joined(chunks);
}

function joined(chunks: Uint8Array[]): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(chunks.reduce((length, chunk) => length + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

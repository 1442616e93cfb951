import type { ReactElement } from 'react';
import type { DocumentProps } from '@react-pdf/renderer';

// The PDF toolkit is loaded when the first PDF is made, or before, at idle on a screen that makes
// them (`preparePdfToolkit`), never at start; the document modules are loaded the same way by their
// callers (`buildDocument` imports them), so none of it is on the path to Home.
export async function pdfBlob(buildDocument: () => Promise<ReactElement<DocumentProps>>): Promise<Blob> {
  const [{ pdf }, { registerDocumentFonts }, document] = await Promise.all([
    import('@react-pdf/renderer'),
    import('./documentFonts'),
    buildDocument(),
  ]);
  registerDocumentFonts();
  return pdf(document).toBlob();
}

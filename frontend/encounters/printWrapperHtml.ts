// The print page: the PDF over the whole window. One line; the character set comes first in the head
// so that a browser shows a name such as "Arbër" in the title as written.
export function printWrapperHtml(patientName: string, pdfDataUrl: string): string {
  return (
    `<!DOCTYPE html><html><head><meta charset="utf-8"><title>${escapeHtml(patientName)} — Visit</title>` +
    '<style>*{margin:0;padding:0}html,body{height:100%}</style></head><body>' +
    `<embed src="${pdfDataUrl}" type="application/pdf" width="100%" height="100%"></body></html>`
  );
}

const references: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (character) => references[character]);
}

// A data URL of the PDF's bytes in standard Base64, built in slices so that a large document does not
// overflow the argument list of String.fromCharCode.
export function pdfDataUrl(bytes: Uint8Array): string {
  let binary = '';
  const slice = 0x8000;
  for (let start = 0; start < bytes.length; start += slice)
    binary += String.fromCharCode(...bytes.subarray(start, start + slice));
  return `data:application/pdf;base64,${btoa(binary)}`;
}

import { describe, expect, it } from 'vitest';
import { pdfDataUrl, printWrapperHtml } from './printWrapperHtml';

const page = (name: string) => printWrapperHtml(name, 'data:application/pdf;base64,JVBERi0=');

describe('printWrapperHtml', () => {
  it('is one line with the character set before the title', () => {
    expect(page('Arbër Hoxha')).toBe(
      '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Arbër Hoxha — Visit</title>' +
        '<style>*{margin:0;padding:0}html,body{height:100%}</style></head><body>' +
        '<embed src="data:application/pdf;base64,JVBERi0=" type="application/pdf" width="100%" height="100%">' +
        '</body></html>',
    );
  });

  it.each([
    ['Ana & Bo', 'Ana &amp; Bo'],
    ['<script>x</script>', '&lt;script&gt;x&lt;/script&gt;'],
    [`"O'Neil"`, '&quot;O&#39;Neil&quot;'],
  ])('writes %j in the title as %j and changes nothing else', (name, title) => {
    expect(page(name)).toBe(page('N').replace('<title>N — Visit', `<title>${title} — Visit`));
  });
});

describe('pdfDataUrl', () => {
  it('is standard Base64 of every byte, also past one slice', () => {
    const bytes = new Uint8Array(70_001).map((_, index) => (index * 7) % 256);
    const url = pdfDataUrl(bytes);
    expect(url.startsWith('data:application/pdf;base64,')).toBe(true);
    expect(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64').equals(Buffer.from(bytes))).toBe(true);
  });
});

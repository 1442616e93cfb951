import { Font } from '@react-pdf/renderer';
import { bold, italic, regular } from 'virtual:document-fonts';

// The documents' typeface: Helvetica's metrics, so that the layouts stay as they were drawn in the
// PDF standard fonts, and the letters and signs those lack (Đ, Č, ≥, →, Greek, Cyrillic). The toolkit
// fetches each file by URL when it first lays that weight out and embeds what the document uses.
export const DOCUMENT_FONT = 'Liberation Sans';

export const documentType = {
  text: { fontFamily: DOCUMENT_FONT },
  bold: { fontFamily: DOCUMENT_FONT, fontWeight: 'bold' },
  italic: { fontFamily: DOCUMENT_FONT, fontStyle: 'italic' },
} as const;

// Below this length a word is left to its syllables.
const LONG_WORD = 16;
const AFTER_MARK = /(?<=[.@/_])(?=.)/;

// Words break where their syllables do. A long one, such as an e-mail address, may also break after
// its dots, "@", "/" and "_", with no hyphen added, so that it wraps inside its cell.
export function wordParts(word: string, syllables: (word: string) => string[]): (string | { string: string; hyphen: null })[] {
  if (word.length < LONG_WORD) return syllables(word);
  return syllables(word).flatMap((syllable) => {
    const pieces = syllable.split(AFTER_MARK);
    return pieces.map((piece, index) => (index < pieces.length - 1 ? { string: piece, hyphen: null } : piece));
  });
}

let registered = false;

// Called by whatever draws a document, before it does: the page's PDF code, or a worker of its own.
export function registerDocumentFonts(): void {
  if (registered) return;
  Font.register({
    family: DOCUMENT_FONT,
    fonts: [
      { src: regular, fontWeight: 'normal', fontStyle: 'normal' },
      { src: bold, fontWeight: 'bold', fontStyle: 'normal' },
      { src: italic, fontWeight: 'normal', fontStyle: 'italic' },
    ],
  });
  Font.registerHyphenationCallback(wordParts);
  registered = true;
}

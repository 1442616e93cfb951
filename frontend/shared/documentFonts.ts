import { Font } from '@react-pdf/renderer';
import { bold, fallbackBold, fallbackItalic, fallbackRegular, italic, regular } from 'virtual:document-fonts';

// The documents' typeface: Helvetica's metrics, so that the layouts stay as they were drawn in the
// PDF standard fonts, and the region's letters and most signs (Đ, Č, ≥, →, Greek, Cyrillic). The
// toolkit fetches each file by URL when it first lays that weight out and embeds what the document
// uses.
export const DOCUMENT_FONT = 'Liberation Sans';

// The toolkit draws a character that none of a text's fonts holds in the family it calls
// "Helvetica", which it otherwise takes to be the standard font, not embedded, whose one-byte
// encoding turns such a character into another ("₂" into "‚"). That family is made DejaVu Sans
// here: it holds what Liberation Sans lacks (₂, ✓), and a character it lacks too shows as its
// empty box, never as another letter.
const FALLBACK_FONT = 'Helvetica';

// Named in every text's style, so that the toolkit loads both before it lays the text out.
export const documentFonts = [DOCUMENT_FONT, FALLBACK_FONT];

export const documentType = {
  text: { fontFamily: documentFonts },
  bold: { fontFamily: documentFonts, fontWeight: 'bold' },
  italic: { fontFamily: documentFonts, fontStyle: 'italic' },
} as const;

type WordPart = { string: string; hyphen: null };

// A word breaks after its own dashes, and nowhere else unless it is long: one of LONG_WORD
// characters or more, such as an e-mail address, may also break after its dots, "@", "/" and "_",
// and a run of UNBROKEN_RUN characters with none of these, wider than a cell, between any two
// letters. No break adds a hyphen.
const AFTER_DASH = /(?<=[-–—])(?=.)/u;
const AFTER_MARK = /(?<=[.@/_])(?=.)/u;
const LONG_WORD = 16;
const UNBROKEN_RUN = 24;
const letters = new Intl.Segmenter(undefined, { granularity: 'grapheme' });

function pieces(word: string, splitter: RegExp): string[] {
  return word.split(splitter).filter((piece) => piece !== '');
}

export function wordParts(word: string): WordPart[] {
  let parts = pieces(word, AFTER_DASH);
  if (word.length >= LONG_WORD) parts = parts.flatMap((part) => pieces(part, AFTER_MARK));
  parts = parts.flatMap((part) =>
    part.length < UNBROKEN_RUN ? [part] : [...letters.segment(part)].map(({ segment }) => segment),
  );
  return parts.map((part) => ({ string: part, hyphen: null }));
}

let registered: Promise<void> | undefined;

// Called by whatever draws a document, and waited for, before it does: the page's PDF code, or a
// worker of its own. The toolkit loads the families a style names; the fallback is loaded here as
// well, as the toolkit takes it for a text whose style names none.
export function registerDocumentFonts(): Promise<void> {
  // A failed load is tried again by the next document.
  registered ??= register().catch((failure: unknown) => {
    registered = undefined;
    throw failure;
  });
  return registered;
}

async function register(): Promise<void> {
  // The standard families go: the first registration of a weight is the one the toolkit takes.
  Font.clear();
  const styles = [
    { fontWeight: 'normal', fontStyle: 'normal' },
    { fontWeight: 'bold', fontStyle: 'normal' },
    { fontWeight: 'normal', fontStyle: 'italic' },
  ] as const;
  const family = (name: string, files: [string, string, string]) =>
    Font.register({ family: name, fonts: styles.map((style, index) => ({ ...style, src: files[index] })) });
  family(DOCUMENT_FONT, [regular, bold, italic]);
  family(FALLBACK_FONT, [fallbackRegular, fallbackBold, fallbackItalic]);
  Font.registerHyphenationCallback(wordParts);
  await Promise.all(styles.map((style) => Font.load({ fontFamily: FALLBACK_FONT, ...style })));
}

// What the eye sees go wrong on a printed page, read from the words' boxes that pdftotext finds:
// a word beyond the margins, words of two lines drawn over each other, a page that ends on a
// heading whose text is on the next, a word of the input that the page does not carry, a line that
// ends in a hyphen the text does not have, and a character printed as another.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

export interface Word {
  text: string;
  xMin: number;
  yMin: number;
  xMax: number;
  yMax: number;
}

export interface PdfPage {
  width: number;
  height: number;
  // Each line's words; lines of one block follow each other.
  lines: { block: number; words: Word[] }[];
}

const entities: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };
const unescape = (text: string) =>
  text.replace(/&(#x[0-9a-f]+|#\d+|\w+);/gi, (whole, name: string) => {
    if (name.startsWith('#x') || name.startsWith('#X')) return String.fromCodePoint(parseInt(name.slice(2), 16));
    if (name.startsWith('#')) return String.fromCodePoint(Number(name.slice(1)));
    return entities[name] ?? whole;
  });

const attribute = (tag: string, name: string) => Number(new RegExp(`${name}="([^"]+)"`).exec(tag)![1]);

// Every font the PDF lists, as its name and whether it is embedded ("LiberationSans yes"), its
// subset tag left out, each once.
export async function fontsOf(file: string): Promise<string[]> {
  const { stdout } = await run('pdffonts', [file]);
  const rows = stdout.trim().split('\n').slice(2).map((row) => row.split(/\s+/));
  return [...new Set(rows.map(([name, ...cells]) => `${name.replace(/^[A-Z]{6}\+/, '')} ${cells.at(-5)}`))].sort();
}

export async function readPages(file: string): Promise<PdfPage[]> {
  const { stdout } = await run('pdftotext', ['-bbox-layout', '-enc', 'UTF-8', file, '-'], { maxBuffer: 64 * 1024 * 1024 });
  const pages: PdfPage[] = [];
  let block = 0;
  for (const [, pageTag, pageBody] of stdout.matchAll(/(<page [^>]*>)([\s\S]*?)<\/page>/g)) {
    const page: PdfPage = { width: attribute(pageTag, 'width'), height: attribute(pageTag, 'height'), lines: [] };
    for (const [, blockBody] of pageBody.matchAll(/<block [^>]*>([\s\S]*?)<\/block>/g)) {
      block += 1;
      for (const [, lineBody] of blockBody.matchAll(/<line [^>]*>([\s\S]*?)<\/line>/g)) {
        const words = [...lineBody.matchAll(/(<word [^>]*>)([\s\S]*?)<\/word>/g)].map(([, tag, text]) => ({
          text: unescape(text),
          xMin: attribute(tag, 'xMin'),
          yMin: attribute(tag, 'yMin'),
          xMax: attribute(tag, 'xMax'),
          yMax: attribute(tag, 'yMax'),
        }));
        page.lines.push({ block, words });
      }
    }
    pages.push(page);
  }
  return pages;
}

export interface DocumentExpectations {
  // The page's margin on every side, in points.
  margin: number;
  // Texts that a page must not end on: section titles, note headings and their parts.
  headings: string[];
  // The texts the document was made from: every word of them must be on its pages.
  inputs: string[];
  // Lines of the input that a page must carry character for character, each on one line.
  typedLines?: string[];
}

// Characters a document must print as they were typed: the region's letters, the signs of the
// notes, typographic quotes and dashes, and letters of other scripts that a name may hold.
export const characterTable = [
  ...'ë ç Ë Ç đ Đ ž š ć č',
  ...'₂ ³ ° ± µ ≤ ≥ – — “ ” ‘ ’ … €',
  ...'Ω λ Ж я',
].filter((character) => character !== ' ');
export const characterLine = characterTable.join(' ');

// Half a point: the boxes of one font's neighbouring lines touch, and the fonts' own extents are
// measured a little differently by the writer and by the reader.
const TOLERANCE = 0.5;

const lineText = (words: Word[]) => words.map((word) => word.text).join(' ');

function outsideMargins(page: PdfPage, number: number, margin: number): string[] {
  const faults: string[] = [];
  for (const { words } of page.lines)
    for (const word of words) {
      const inside =
        word.xMin >= margin - TOLERANCE &&
        word.yMin >= margin - TOLERANCE &&
        word.xMax <= page.width - margin + TOLERANCE &&
        word.yMax <= page.height - margin + TOLERANCE;
      if (!inside)
        faults.push(
          `page ${number}: "${word.text}" outside the margins (${word.xMin.toFixed(1)}, ${word.yMin.toFixed(1)} – ${word.xMax.toFixed(1)}, ${word.yMax.toFixed(1)})`,
        );
    }
  return faults;
}

function overlaps(page: PdfPage, number: number): string[] {
  const faults: string[] = [];
  const words = page.lines.flatMap(({ words }, line) => words.map((word) => ({ word, line })));
  for (let i = 0; i < words.length; i++)
    for (let j = i + 1; j < words.length; j++) {
      const [a, b] = [words[i], words[j]];
      if (a.line === b.line) continue;
      const across = Math.min(a.word.xMax, b.word.xMax) - Math.max(a.word.xMin, b.word.xMin);
      const down = Math.min(a.word.yMax, b.word.yMax) - Math.max(a.word.yMin, b.word.yMin);
      if (across > TOLERANCE && down > TOLERANCE)
        faults.push(`page ${number}: "${a.word.text}" and "${b.word.text}" overlap`);
    }
  return faults;
}

// The lines standing lowest on the page: the one reaching furthest down and those beside it.
function lastLines(page: PdfPage): string[] {
  const bottoms = page.lines.filter(({ words }) => words.length > 0);
  if (bottoms.length === 0) return [];
  const lowest = Math.max(...bottoms.map(({ words }) => Math.min(...words.map((word) => word.yMin))));
  return bottoms
    .filter(({ words }) => Math.abs(Math.min(...words.map((word) => word.yMin)) - lowest) < 2)
    .map(({ words }) => lineText(words));
}

function endsOnHeading(pages: PdfPage[], headings: string[]): string[] {
  const known = new Set(headings.map((heading) => heading.replace(/\s+/g, ' ').trim()));
  return pages.slice(0, -1).flatMap((page, index) =>
    lastLines(page)
      .filter((text) => known.has(text))
      .map((text) => `page ${index + 1} ends on the heading "${text}"`),
  );
}

// Every word the pages carry, with those split at a line's end joined again, hyphen or none.
function wordsOnPages(pages: PdfPage[]): Set<string> {
  const found = new Set<string>();
  for (const page of pages)
    page.lines.forEach(({ block, words }, index) => {
      for (const word of words) found.add(word.text);
      const next = page.lines[index + 1];
      if (!next || next.block !== block || words.length === 0 || next.words.length === 0) return;
      let joined = words.at(-1)!.text;
      // A long word may take more than two lines.
      for (let at = index + 1; at < page.lines.length && page.lines[at].block === block; at++) {
        const first = page.lines[at].words[0]?.text ?? '';
        found.add(joined + first);
        found.add(joined.replace(/-$/, '') + first);
        joined = joined.replace(/-$/, '') + first;
        if (page.lines[at].words.length > 1) break;
      }
    });
  return found;
}

function missingWords(pages: PdfPage[], inputs: string[]): string[] {
  const found = wordsOnPages(pages);
  const wanted = new Set(inputs.flatMap((input) => input.split(/\s+/).filter(Boolean)));
  return [...wanted].filter((word) => !found.has(word)).map((word) => `"${word}" is missing from the text`);
}

const spaced = (text: string) => text.replace(/\s+/g, ' ').trim();

// A line ending in "-" where the text has no hyphen: the word goes on at the next line's start
// ("Famil-", "jare"), or the hyphen stands after a word or a sign that has none ("·-"). The texts
// hold every hyphen that may end a line: the word with it, whole or going on, or a lone dash.
function addedHyphens(pages: PdfPage[], texts: string[]): string[] {
  const known = ` ${spaced(texts.join(' '))} `;
  return pages.flatMap((page, number) =>
    page.lines.flatMap(({ block, words }, index) => {
      const last = words.at(-1)?.text ?? '';
      if (!last.endsWith('-') || last === '-') return [];
      const next = page.lines[index + 1];
      const first = next && next.block === block ? (next.words[0]?.text ?? '') : '';
      if (known.includes(`${last}${first}`) || known.includes(` ${last} `)) return [];
      return [`page ${number + 1}: "${lineText(words)}" ends in a hyphen the text does not have`];
    }),
  );
}

// Each typed line, found whole in one line of a page; where it is not, the characters of it that
// no page carries.
function misprintedLines(pages: PdfPage[], typed: string[]): string[] {
  const lines = pages.flatMap((page) => page.lines.map(({ words }) => lineText(words)));
  const everything = lines.join(' ');
  return typed
    .map(spaced)
    .filter((line) => !lines.some((text) => text.includes(line)))
    .map((line) => {
      const missing = [...new Set(line)].filter((character) => !everything.includes(character));
      return `"${line}" is not printed as typed (missing: ${missing.join(' ') || 'none, the line is broken up'})`;
    });
}

export function documentFaults(pages: PdfPage[], expected: DocumentExpectations): string[] {
  return [
    ...pages.flatMap((page, index) => [...outsideMargins(page, index + 1, expected.margin), ...overlaps(page, index + 1)]),
    ...endsOnHeading(pages, expected.headings),
    ...missingWords(pages, expected.inputs),
    ...addedHyphens(pages, [...expected.inputs, ...expected.headings]),
    ...misprintedLines(pages, expected.typedLines ?? []),
  ];
}

import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import type { ReactNode } from 'react';
import { Document, Page, Text, View, renderToBuffer } from '@react-pdf/renderer';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { documentFonts, registerDocumentFonts } from './documentFonts';
import { TextLines } from './TextLines';

const run = promisify(execFile);
let folder: string;

beforeAll(async () => {
  await registerDocumentFonts();
  folder = await mkdtemp(join(tmpdir(), 'dorvel-text-lines-'));
});
afterAll(async () => {
  await rm(folder, { recursive: true, force: true });
});

const style = { marginLeft: 19, fontSize: 10, lineHeight: 1.5 };

// The pages of a one-page-size document holding `spaceAbove` points of nothing, then `content`,
// as PNG files' bytes, and its text.
async function drawn(name: string, spaceAbove: number, content: ReactNode) {
  const file = join(folder, `${name}.pdf`);
  await writeFile(file, await renderToBuffer(
    <Document>
      <Page size="A4" style={{ padding: 48, fontFamily: documentFonts, fontSize: 10 }}>
        <View style={{ height: spaceAbove }} />
        {content}
      </Page>
    </Document>,
  ));
  await run('pdftoppm', ['-r', '40', '-png', file, join(folder, name)]);
  const pages = (await readdir(folder)).filter((page) => page.startsWith(`${name}-`)).sort();
  const { stdout: text } = await run('pdftotext', ['-raw', file, '-']);
  return { pages: await Promise.all(pages.map((page) => readFile(join(folder, page)))), text };
}

const sentence = 'Kollë e thatë prej tri ditësh, pa temperaturë; pacienti ankohet për lodhje. ';
const lines = (count: number, make: (index: number) => string) => Array.from({ length: count }, (_, i) => make(i)).join('\n');
// A page holds 49 lines of 15 pt below its margins.
const PAGE_LINES = 49;

describe('TextLines', () => {
  it.each([
    ['short lines, the last one alone past the page', 0, lines(PAGE_LINES + 1, (i) => `${i + 1}. rresht`)],
    ['short lines starting one line above the page foot', 15 * (PAGE_LINES - 1) - 5, lines(8, (i) => `${i + 1}. rresht`)],
    ['a wrapping paragraph starting one line above the page foot', 15 * (PAGE_LINES - 1) - 5, sentence.repeat(6)],
    ['wrapped paragraphs, empty and blank lines, over three pages', 300,
      `\n${lines(60, (i) => (i % 7 === 3 ? '' : i % 11 === 5 ? '   ' : `${i}. ${sentence.repeat(1 + (i % 4))}`))}\n\n  fund  `],
  ])('draws %s as one text element would', async (name, spaceAbove, text) => {
    const slug = name.replace(/\W+/g, '-');
    const whole = await drawn(`${slug}-whole`, spaceAbove, <Text style={style}>{text}</Text>);
    const split = await drawn(`${slug}-lines`, spaceAbove, <TextLines text={text} style={style} />);
    expect(whole.pages.length).toBeGreaterThan(1);
    expect(split.text).toBe(whole.text);
    expect(split.pages.length).toBe(whole.pages.length);
    split.pages.forEach((page, index) => expect(page.equals(whole.pages[index]), `page ${index + 1}`).toBe(true));
  });
});

import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { Document, Page, Text, View, renderToBuffer } from '@react-pdf/renderer';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { characterLine, documentFaults, fontsOf, readPages } from '../../e2e/browser/documentCheck';
import { documentType, registerDocumentFonts, wordParts } from './documentFonts';

const run = promisify(execFile);
let folder: string;
let files = 0;

beforeAll(async () => {
  await registerDocumentFonts();
  folder = await mkdtemp(join(tmpdir(), 'document-fonts-'));
});
afterAll(async () => {
  await rm(folder, { recursive: true, force: true });
});

const MARGIN = 48;

// Each text in a box of its own width, bold where asked, on one page.
async function drawn(texts: { text: string; width: number; bold?: boolean }[]): Promise<string> {
  const file = join(folder, `${++files}.pdf`);
  const document = (
    <Document>
      <Page size="A4" style={{ ...documentType.text, padding: MARGIN, fontSize: 10 }}>
        {texts.map(({ text, width, bold }, index) => (
          <View key={index} style={{ width, marginBottom: 12 }}>
            <Text style={bold ? { ...documentType.bold, fontSize: 14 } : undefined}>{text}</Text>
          </View>
        ))}
      </Page>
    </Document>
  );
  await writeFile(file, await renderToBuffer(document));
  return file;
}

describe('wordParts', () => {
  it.each([
    ['a word is whole', 'Familjare', ['Familjare']],
    ['a separator is whole', '·', ['·']],
    ['a name breaks after its own hyphen', 'Đoković-Ćirić', ['Đoković-', 'Ćirić']],
    ['a closing hyphen stays', 'AB-', ['AB-']],
    ['a dash breaks as a hyphen does', '2015–2020', ['2015–', '2020']],
    ['a short address keeps its dots', 'a.b@c.example', ['a.b@c.example']],
    ['a long address breaks after its marks', 'arber.gashi@klinika-dardania.example', ['arber.', 'gashi@', 'klinika-', 'dardania.', 'example']],
  ])('%s', (_, word, parts) => {
    expect(wordParts(word)).toEqual(parts.map((part) => ({ string: part, hyphen: null })));
  });

  it('lets a run too long for a cell break between any two letters, a letter with its mark kept whole', () => {
    const run = `${'ABCDEFGHIJ'.repeat(3)}e\u0308`;
    expect(wordParts(run).map((part) => part.string)).toEqual([...'ABCDEFGHIJ'.repeat(3), 'e\u0308']);
  });
});

describe('the documents’ type', () => {
  it('breaks names and places only where they have a space or a hyphen, and an overlong word inside its box', async () => {
    const texts = [
      { text: 'Ordinanca e Mjekësisë Familjare “Shëndeti” – Dr. Krasniqi & Bashkëpunëtorët, Prishtinë', width: 174, bold: true },
      { text: 'Rruga “Nënë Tereza”  ·  Lagjja Kalabria  ·  Prishtinë  ·  +383 38 222 333', width: 120 },
      { text: 'Đurđica Ëngjëllushe-Çeliku, Prishtinë', width: 70 },
      { text: 'NJËFJALËEGJATËQËNUKHYNNËASNJËQELIZË', width: 100 },
    ];
    const pages = await readPages(await drawn(texts));
    const lines = pages[0].lines.map(({ words }) => words.map((word) => word.text).join(' '));
    expect(lines.filter((line) => line.endsWith('-'))).toEqual(['Ëngjëllushe-']);
    expect(documentFaults(pages, { margin: MARGIN, headings: [], inputs: texts.map(({ text }) => text) })).toEqual([]);
    const overlong = pages[0].lines.flatMap(({ words }) => words).filter((word) => texts[3].text.includes(word.text));
    expect(overlong.length).toBeGreaterThan(1);
    for (const word of overlong) expect(word.xMax).toBeLessThanOrEqual(MARGIN + 100 + 0.5);
  });

  it('sets Latin text in Liberation Sans alone', async () => {
    const file = await drawn([{ text: 'Arbër Hoxha, Prishtinë', width: 400 }, { text: 'Klinika Dardania', width: 400, bold: true }]);
    expect(await fontsOf(file)).toEqual(['LiberationSans yes', 'LiberationSans-Bold yes']);
  });

  it('prints every character of the table as typed, in embedded fonts, and one no font holds as a box', async () => {
    const file = await drawn([
      { text: `SpO₂ 95 % ${characterLine}`, width: 499 },
      { text: `SPO₂ ✓ ${characterLine}`, width: 499, bold: true },
      { text: 'Emri 名前 i shkruar', width: 499 },
    ]);
    const pages = await readPages(file);
    const typedLines = [`SpO₂ 95 % ${characterLine}`];
    expect(documentFaults(pages, { margin: MARGIN, headings: [], inputs: [], typedLines })).toEqual([]);
    expect(await fontsOf(file)).toEqual(['DejaVuSans yes', 'DejaVuSans-Bold yes', 'LiberationSans yes', 'LiberationSans-Bold yes']);
    const { stdout } = await run('pdftotext', [file, '-']);
    expect(stdout).not.toMatch(/[‚�]/);
    expect(stdout).toContain('Emri');
  });
});

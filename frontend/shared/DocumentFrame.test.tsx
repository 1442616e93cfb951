import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Document, Page, Text, View, renderToBuffer } from '@react-pdf/renderer';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { readPages } from '../../e2e/browser/documentCheck';
import { documentType, registerDocumentFonts } from './documentFonts';
import { Section, SectionStack } from './DocumentFrame';

let folder: string;
beforeAll(async () => {
  await registerDocumentFonts();
  folder = await mkdtemp(join(tmpdir(), 'document-frame-'));
});
afterAll(async () => {
  await rm(folder, { recursive: true, force: true });
});

const MARGIN = 48;
const lines = (count: number) => Array.from({ length: count }, (_, i) => `Line ${i + 1} of the first section`).join('\n');

// Two framed sections, the first pushed down by `offset` points so that, across a run of offsets,
// its content ends at every height of a line near the foot of the first page.
async function framedPages(offset: number) {
  const file = join(folder, `${offset}.pdf`);
  const document = (
    <Document>
      <Page size="A4" style={{ ...documentType.text, padding: MARGIN, fontSize: 9 }} experimentalPagination>
        <View style={{ height: offset }} />
        <SectionStack gap={14}>
          <Section title="First" borderColor="#000000">
            <Text style={{ fontSize: 9, lineHeight: 1.5 }}>{lines(51)}</Text>
          </Section>
          <Section title="Second" borderColor="#000000">
            <Text style={{ fontSize: 9, lineHeight: 1.5 }}>{lines(3)}</Text>
          </Section>
        </SectionStack>
      </Page>
    </Document>
  );
  await writeFile(file, await renderToBuffer(document));
  return readPages(file);
}

describe('Section', () => {
  it('never starts a page with an empty piece of a frame, nor ends one on a title', async () => {
    const faults: string[] = [];
    for (let offset = 0; offset <= 14; offset += 1) {
      const pages = await framedPages(offset);
      for (const [index, page] of pages.entries()) {
        const words = page.lines.flatMap((line) => line.words);
        const top = Math.min(...words.map((word) => word.yMin));
        // The first words of a page are its content's first line, or the title under a frame's top line.
        if (index > 0 && top > MARGIN + 8) faults.push(`offset ${offset}: page ${index + 1} starts ${(top - MARGIN).toFixed(1)} pt down`);
        const last = page.lines.at(-1)?.words.map((word) => word.text).join(' ');
        if (index < pages.length - 1 && (last === 'FIRST' || last === 'SECOND')) faults.push(`offset ${offset}: page ${index + 1} ends on ${last}`);
      }
    }
    expect(faults).toEqual([]);
    // Fifteen documents, laid out one after the other.
  }, 60000);
});

// The fonts the documents draw in: the toolkit reads each one's metrics when it first lays it out.
const DOCUMENT_FONTS = ['Helvetica', 'Helvetica-Bold', 'Helvetica-Oblique'];

let prepared: Promise<void> | undefined;

// Loads the PDF toolkit and draws, once, a page with a line in each of the documents' fonts: the
// first real PDF then finds the layout engine and the fonts ready and costs what a later one does.
export function preparePdfToolkit(): Promise<void> {
  prepared ??= drawSpecimen().catch((error: unknown) => {
    prepared = undefined;
    throw error;
  });
  return prepared;
}

async function drawSpecimen(): Promise<void> {
  const { pdf, Document, Page, Text } = await import('@react-pdf/renderer');
  await pdf(
    <Document>
      <Page size="A4">
        {DOCUMENT_FONTS.map((font) => (
          <Text key={font} style={{ fontFamily: font }}>
            Ëë Çç 0123
          </Text>
        ))}
      </Page>
    </Document>,
  ).toBlob();
}

let prepared: Promise<void> | undefined;

// Loads the PDF toolkit and draws, once, a page with a line in each of the documents' weights: the
// first real PDF then finds the layout engine and the font files ready and costs what a later one does.
export function preparePdfToolkit(): Promise<void> {
  prepared ??= drawSpecimen().catch((error: unknown) => {
    prepared = undefined;
    throw error;
  });
  return prepared;
}

async function drawSpecimen(): Promise<void> {
  const [{ pdf, Document, Page, Text }, { documentType, registerDocumentFonts }] = await Promise.all([
    import('@react-pdf/renderer'),
    import('./documentFonts'),
  ]);
  registerDocumentFonts();
  await pdf(
    <Document>
      <Page size="A4">
        {Object.entries(documentType).map(([weight, style]) => (
          <Text key={weight} style={style}>
            Ëë Çç Đđ ≥ 0123
          </Text>
        ))}
      </Page>
    </Document>,
  ).toBlob();
}

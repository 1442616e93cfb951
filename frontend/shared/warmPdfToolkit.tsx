// The fonts the documents draw in: the toolkit reads each one's metrics when it is first used.
const DOCUMENT_FONTS = ['Helvetica', 'Helvetica-Bold', 'Helvetica-Oblique'];

// Loads the PDF toolkit and draws a page of one line per font, so that the first real PDF finds
// the layout engine and the fonts ready and costs what a later one does.
export async function warmPdfToolkit(): Promise<void> {
  const { pdf, Document, Page, Text } = await import('@react-pdf/renderer');
  await pdf(
    <Document>
      <Page>
        {DOCUMENT_FONTS.map((font) => (
          <Text key={font} style={{ fontFamily: font }}>
            Ëë Çç 0123
          </Text>
        ))}
      </Page>
    </Document>,
  ).toBlob();
}

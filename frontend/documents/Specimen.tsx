import { Document, Image, Page, Text } from '@react-pdf/renderer';
import { documentType } from '../shared/documentFonts';

// A 1 × 1 PNG, enough to run the image decoder once.
const DOT = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';

// A line in each of the documents' weights and an image: what the first real document would
// otherwise be the first to load.
export function Specimen() {
  return (
    <Document>
      <Page size="A4">
        {Object.entries(documentType).map(([weight, style]) => (
          <Text key={weight} style={style}>
            Ëë Çç Đđ ≥ 0123
          </Text>
        ))}
        <Image src={DOT} style={{ width: 4, height: 4 }} />
      </Page>
    </Document>
  );
}

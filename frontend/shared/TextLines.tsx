import { Text, View, type Styles } from '@react-pdf/renderer';

type TextStyle = Styles[string];

// The toolkit's least lines of a text on either side of a page break, at its start and at its end.
const KEPT_LINES = 2;

// A long text drawn as one text element per line, stacked, in place of one element for the whole
// text: the toolkit lays each element out as one attributed string, and a note of a megabyte as one
// string takes far more working memory than its lines taken one by one. The page looks the same:
// the lines inherit the style, an empty line keeps its height, the first two lines and the last two
// stay in one element each with the toolkit's least lines at a break, and a break may fall between
// any two lines in between, as it may inside one element.
export function TextLines({ text, style }: { text: string; style: TextStyle }) {
  const lines = text.split('\n');
  if (lines.length <= 2 * KEPT_LINES) return <Text style={style}>{text}</Text>;
  const first = lines.slice(0, KEPT_LINES).join('\n');
  const last = lines.slice(-KEPT_LINES).join('\n');
  const between = lines.slice(KEPT_LINES, -KEPT_LINES);
  return (
    <View style={style}>
      <Text widows={1}>{first}</Text>
      {between.map((line, index) => (
        <Text key={index} orphans={1} widows={1}>
          {line.trim() === '' ? '\u00a0' : line}
        </Text>
      ))}
      <Text orphans={1}>{last}</Text>
    </View>
  );
}

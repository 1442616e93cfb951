// The longest file name the usual file systems take, in bytes of UTF-8.
const NAME_MAX = 255;
const encoder = new TextEncoder();
const characters = new Intl.Segmenter(undefined, { granularity: 'grapheme' });

// `part` cut after its last whole character that still lets it, with `around` (the rest of the
// longest file name it goes into), fit in one file name.
export function fitNamePart(part: string, around: string): string {
  let room = NAME_MAX - encoder.encode(around).length;
  let fitted = '';
  for (const { segment } of characters.segment(part)) {
    room -= encoder.encode(segment).length;
    if (room < 0) break;
    fitted += segment;
  }
  return fitted;
}

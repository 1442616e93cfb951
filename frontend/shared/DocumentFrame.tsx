import type { ReactNode } from 'react';
import { StyleSheet, Text, View } from '@react-pdf/renderer';
import { documentType } from './documentFonts';

// The framed sections of the documents, laid out so that a page break never strands a piece of a
// frame or a heading. The pagination splits a box between its children and carries the box's own
// bottom edges (padding, border, margin) over as they fall: a section whose content ends at a page's
// foot would start the next page with an empty bit of frame. So nothing in a frame has space or a
// line under it in the flow: the frame's last points and its closing line hang below its content,
// out of the flow, as do the rules between the items of a list; the space between sections and
// between items is the gap of the stack they stand in, which a break drops.

// The space inside a frame above and below its content.
const BODY_SPACE = 6;
// What hangs below a frame's content: its last points and its bottom line.
export const FRAME_FOOT = BODY_SPACE + 1;

const styles = StyleSheet.create({
  frame: { borderLeftWidth: 1, borderRightWidth: 1 },
  // The frame's top line and the line under the title belong to the title, so that the frame's
  // first piece is never a bare line at the foot of a page.
  title: {
    ...documentType.bold,
    fontSize: 9,
    textTransform: 'uppercase',
    letterSpacing: 0.8,
    paddingVertical: 4,
    paddingHorizontal: 8,
    borderTopWidth: 1,
    borderBottomWidth: 1,
    marginBottom: BODY_SPACE,
  },
  body: { paddingHorizontal: 8 },
  foot: {
    position: 'absolute',
    left: -1,
    right: -1,
    bottom: -FRAME_FOOT,
    height: FRAME_FOOT,
    borderLeftWidth: 1,
    borderRightWidth: 1,
    borderBottomWidth: 1,
  },
  rule: { position: 'absolute', left: 0, right: 0, height: 1 },
});

interface SectionProps {
  title: string;
  borderColor: string;
  // A short section is never split.
  whole?: boolean;
  children: ReactNode;
}

// A heading given this never ends a page: it goes with what follows it, or to the next page with it.
export const KEEP_WITH_NEXT = 1;

export function Section({ title, borderColor, whole = false, children }: SectionProps) {
  const line = { borderColor };
  return (
    <View style={[styles.frame, line]} wrap={!whole}>
      <Text style={[styles.title, line]} minPresenceAhead={KEEP_WITH_NEXT}>
        {title}
      </Text>
      <View style={styles.body}>{children}</View>
      <View style={[styles.foot, line]} />
    </View>
  );
}

// Items one under the other, `gap` points apart; a page break between two drops the gap.
export function Stack({ gap, children }: { gap: number; children: ReactNode }) {
  return <View style={{ rowGap: gap }}>{children}</View>;
}

// Frames `gap` points apart, from the bottom line of one to the top line of the next.
export function SectionStack({ gap, children }: { gap: number; children: ReactNode }) {
  return <Stack gap={gap + FRAME_FOOT}>{children}</Stack>;
}

// A line `space` points under the content of the item it stands in, out of the flow like a frame's
// foot; the stack's gap keeps the next item clear of it.
export function RuleBelow({ space, color }: { space: number; color: string }) {
  return <View style={[styles.rule, { bottom: -(space + 1), backgroundColor: color }]} />;
}

// What the eye sees go wrong on a screen: two text boxes (or a text and an icon) drawn over each
// other, a button's label or a screen's title on two lines, and a popup list or menu that reaches
// beyond the window. Measured in the page, on what is visible.
import type { Page } from 'playwright-core';

export interface LayoutFault {
  kind: 'overlap' | 'wrapped' | 'outside';
  what: string;
}

// Runs in the page. Text boxes are the line boxes of text nodes and the boxes of icons, each cut
// to the part its scrolling or clipping ancestors let show.
export function findLayoutFaults(): LayoutFault[] {
  interface Box {
    left: number;
    top: number;
    right: number;
    bottom: number;
    node: Node;
    label: string;
  }
  const faults: LayoutFault[] = [];
  const shown = (element: Element) => {
    const style = getComputedStyle(element);
    return style.visibility !== 'hidden' && Number(style.opacity) > 0;
  };
  const clip = (box: Box, from: Element): Box | null => {
    let result = box;
    for (let element: Element | null = from; element; element = element.parentElement) {
      const style = getComputedStyle(element);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      const edge = element.getBoundingClientRect();
      result = {
        ...result,
        left: Math.max(result.left, edge.left),
        top: Math.max(result.top, edge.top),
        right: Math.min(result.right, edge.right),
        bottom: Math.min(result.bottom, edge.bottom),
      };
    }
    const inView = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
    result = {
      ...result,
      left: Math.max(result.left, inView.left),
      top: Math.max(result.top, inView.top),
      right: Math.min(result.right, inView.right),
      bottom: Math.min(result.bottom, inView.bottom),
    };
    return result.right - result.left > 1 && result.bottom - result.top > 1 ? result : null;
  };
  const fixed = (node: Node) => {
    for (let element = node instanceof Element ? node : node.parentElement; element; element = element.parentElement)
      if (getComputedStyle(element).position === 'fixed') return true;
    return false;
  };
  // Only what lies in the top layer counts while a modal is open: the page behind it is covered.
  const modal = [...document.querySelectorAll('[role="dialog"][aria-modal="true"], [role="alertdialog"]')].pop();
  const root = modal ?? document.body;
  const boxes: Box[] = [];
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const parent = node.parentElement;
    if (!node.textContent?.trim() || !parent || !shown(parent) || parent.closest('script, style, title')) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    for (const rect of range.getClientRects()) {
      const box = clip({ left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom, node, label: node.textContent.trim() }, parent);
      if (box) boxes.push(box);
    }
  }
  for (const icon of root.querySelectorAll('svg')) {
    if (!shown(icon)) continue;
    const rect = icon.getBoundingClientRect();
    const box = clip({ left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom, node: icon, label: 'an icon' }, icon);
    if (box) boxes.push(box);
  }
  // A pixel of tolerance: line boxes of neighbouring lines touch.
  const overlap = (a: Box, b: Box) =>
    Math.min(a.right, b.right) - Math.max(a.left, b.left) > 1 && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 1;
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const [a, b] = [boxes[i], boxes[j]];
      if (a.node === b.node || a.node.contains(b.node) || b.node.contains(a.node)) continue;
      // A fixed bar covers what scrolls beneath it by design.
      if (fixed(a.node) !== fixed(b.node)) continue;
      if (overlap(a, b)) faults.push({ kind: 'overlap', what: `"${a.label}" and "${b.label}"` });
    }
  }
  // A label or a title on two lines: a text node of a button, or one set as a title (24 px or
  // more), with a line box wholly below another.
  const texts = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = texts.nextNode(); node; node = texts.nextNode()) {
    const parent = node.parentElement;
    if (!node.textContent?.trim() || !parent) continue;
    const host = parent.closest('button, [role="button"]') ?? (parseFloat(getComputedStyle(parent).fontSize) >= 24 ? parent : null);
    if (!host || !shown(host) || host.getClientRects().length === 0) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    const lines = [...range.getClientRects()].filter((rect) => rect.width > 0);
    if (lines.some((a) => lines.some((b) => b.top >= a.bottom - 1)))
      faults.push({ kind: 'wrapped', what: `"${node.textContent.trim()}"` });
  }
  // A popup is not cut by the window: what lies beyond it cannot be seen or reached.
  for (const popup of document.querySelectorAll('[role="listbox"], [role="menu"]')) {
    const rect = popup.getBoundingClientRect();
    if (!shown(popup) || rect.width === 0 || rect.height === 0) continue;
    if (rect.left >= -1 && rect.top >= -1 && rect.right <= innerWidth + 1 && rect.bottom <= innerHeight + 1) continue;
    const [x, y] = [`${Math.round(rect.left)}–${Math.round(rect.right)}`, `${Math.round(rect.top)}–${Math.round(rect.bottom)}`];
    faults.push({ kind: 'outside', what: `${popup.getAttribute('role')} at x ${x}, y ${y} in ${innerWidth} × ${innerHeight}` });
  }
  return faults;
}

// Waits for the animations that end (a dialog growing in, a screen fading in): boxes measured
// in the middle of one are not where they come to rest. Spinners turn for ever and are left out.
// Runs in the page.
export function animationsEnded(): Promise<unknown> {
  return Promise.all(
    document
      .getAnimations()
      .filter((animation) => Number.isFinite(animation.effect?.getComputedTiming().endTime))
      .map((animation) => animation.finished.catch(() => undefined)),
  );
}

export function settled(page: Page): Promise<unknown> {
  return page.evaluate(animationsEnded);
}

// The faults on the page as it is now, each told once, with `where` to say which screen it was.
export async function layoutFaults(page: Page, where: string): Promise<string[]> {
  await settled(page);
  const faults = await page.evaluate(findLayoutFaults);
  return [...new Set(faults.map((fault) => `${where}: ${fault.kind} ${fault.what}`))];
}

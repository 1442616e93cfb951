// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen } from '@testing-library/react';
import { createRef } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SuggestionList } from './SuggestionList';

const WINDOW_HEIGHT = 600;
const LIST_HEIGHT = 100;

beforeEach(() => {
  Element.prototype.scrollIntoView = vi.fn();
  vi.spyOn(document.documentElement, 'clientHeight', 'get').mockReturnValue(WINDOW_HEIGHT);
  // The list's content, without a border; the page cannot scroll.
  vi.spyOn(HTMLElement.prototype, 'scrollHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return this.getAttribute('role') === 'listbox' ? LIST_HEIGHT : 0;
  });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

// The list under a 32-px field whose top edge stands at `top` in the window.
function shownUnder(top: number): CSSStyleDeclaration {
  const anchor = createRef<HTMLInputElement>();
  render(<input ref={anchor} />);
  vi.spyOn(anchor.current!, 'getBoundingClientRect').mockReturnValue(new DOMRect(20, top, 300, 32));
  render(<SuggestionList id="drugs" anchor={anchor} matches={['Paracetamol', 'Pantoprazole']} highlighted={-1} onTake={vi.fn()} />);
  return screen.getByRole('listbox').style;
}

describe('SuggestionList', () => {
  it.each([
    { where: 'with room below, 2 px under the field', top: 100, place: { top: '134px', bottom: '', maxHeight: '240px' } },
    { where: 'with too little room below, 2 px above it', top: 520, place: { top: '', bottom: '82px', maxHeight: '240px' } },
    { where: 'with too little room either side, on the larger one, as high as it can be', top: 60, height: 120, place: { top: '', bottom: '62px', maxHeight: '58px' } },
  ])('stands $where', ({ top, height, place }) => {
    if (height) vi.spyOn(document.documentElement, 'clientHeight', 'get').mockReturnValue(height);
    const style = shownUnder(top);
    expect({ top: style.top, bottom: style.bottom, maxHeight: style.maxHeight }).toEqual(place);
    expect(style.left).toBe('20px');
    expect(style.width).toBe('300px');
  });
});

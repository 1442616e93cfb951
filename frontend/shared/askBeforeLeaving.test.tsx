// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import { afterEach, expect, it } from 'vitest';
import { i18n } from '../i18n';
import { useAskBeforeLeaving } from './askBeforeLeaving';

const told: Array<string | null> = [];
(globalThis as { webkit?: unknown }).webkit = {
  messageHandlers: { dorvelUnsaved: { postMessage: (question: string | null) => told.push(question) } },
};

afterEach(() => {
  told.length = 0;
});

it('tells the shell while any part holds unsaved work, and when none is left', () => {
  const form = renderHook(({ key }) => useAskBeforeLeaving(key), { initialProps: { key: null as string | null } });
  const editor = renderHook(() => useAskBeforeLeaving('closing.unsavedWork'));
  form.rerender({ key: 'closing.importRunning' });
  editor.unmount();
  form.rerender({ key: null });
  const [unsaved, importing] = [i18n.t('closing.unsavedWork'), i18n.t('closing.importRunning')];
  expect(unsaved).not.toBe(importing);
  expect(told).toEqual([unsaved, importing, importing, null]);
});

// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { downloadName } from './downloadName';
import { offerDownload } from './offerDownload';
import { saveTextFile } from './saveTextFile';

describe('downloadName', () => {
  it.each([
    ['a line feed', 'history-Ana\nMaria-Berisha.pdf', 'history-Ana Maria-Berisha.pdf'],
    ['a carriage return and line feed', 'history-Ana\r\nMaria-Berisha.pdf', 'history-Ana Maria-Berisha.pdf'],
    ['a tab', 'history-Ana\tMaria-Berisha.pdf', 'history-Ana Maria-Berisha.pdf'],
    ['a NUL, which would cut the name', 'history-visit.html\0.pdf', 'history-visit.html .pdf'],
    ['the other C0 controls and DEL', 'a\u0001\u001b\u001fb\u007fc.pdf', 'a b c.pdf'],
    ['C1 controls', 'a\u0085b\u009fc.pdf', 'a b c.pdf'],
    ['a name as stored otherwise', 'history-Arbër  Đoković/ <x>:?.pdf', 'history-Arbër  Đoković/ <x>:?.pdf'],
  ])('%s', (_, name, offered) => {
    expect(downloadName(name)).toBe(offered);
  });
});

describe('the ways out of the page', () => {
  afterEach(() => {
    vi.restoreAllMocks();
    delete (window as { showSaveFilePicker?: unknown }).showSaveFilePicker;
  });

  function clickedNames(): string[] {
    const names: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      names.push(this.download);
    });
    URL.createObjectURL = () => 'blob:x';
    URL.revokeObjectURL = () => {};
    return names;
  }

  it('offers a download and a text file under the cleaned name', async () => {
    const names = clickedNames();
    offerDownload(new Blob(['%PDF']), 'history-Ana\nMaria-Berisha.pdf');
    await saveTextFile('a,b', 'visits-\r\n.csv', { description: 'CSV', mimeType: 'text/csv', extension: '.csv', blobType: 'text/csv' });
    expect(names).toEqual(['history-Ana Maria-Berisha.pdf', 'visits- .csv']);
  });

  it('suggests the cleaned name to a save-file picker', async () => {
    const suggested: string[] = [];
    const writable = { write: async () => {}, close: async () => {} };
    (window as { showSaveFilePicker?: unknown }).showSaveFilePicker = async ({ suggestedName }: { suggestedName: string }) => {
      suggested.push(suggestedName);
      return { createWritable: async () => writable };
    };
    await saveTextFile('{}', 'backup\0.json', { description: 'JSON', mimeType: 'application/json', extension: '.json', blobType: 'application/json' });
    expect(suggested).toEqual(['backup .json']);
  });
});

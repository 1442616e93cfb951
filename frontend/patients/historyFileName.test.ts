import { describe, expect, it } from 'vitest';
import { historyFileName } from './exportPatientHistory';

describe('historyFileName', () => {
  it('keeps a usual name and cuts a long one to fit one file name', () => {
    expect(historyFileName({ firstName: 'Ana', lastName: 'Berisha' })).toBe('history-Ana-Berisha.pdf');
    const long = historyFileName({ firstName: 'Ë'.repeat(130), lastName: 'Ë'.repeat(130) });
    expect(long).toBe(`history-${'Ë'.repeat(121)}.pdf`);
  });
});

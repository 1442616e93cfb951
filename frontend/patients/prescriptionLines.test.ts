import { expect, it } from 'vitest';
import { historyPrescriptionText } from './historyFormats';
import { prescriptionDetails, readPrescriptionLines } from './prescriptionLines';

// The two readers print a line differently: the screen joins with " · ", the document with
// "  ·  " and adds the instructions (or the notes) after an em dash.
it.each([
  ['a new line', { drug: 'Amoxicillin', dose: '500mg', instructions: 'after meals' }, '500mg', '500mg  —  after meals'],
  [
    'an old line',
    { drug: 'Ibuprofen', dose: '400mg', frequency: '3x daily', duration: '5 days', notes: 'with food' },
    '400mg · 3x daily · 5 days',
    '400mg  ·  3x daily  ·  5 days  —  with food',
  ],
  ['instructions over notes', { drug: 'X', dose: '1', instructions: 'i', notes: 'n' }, '1', '1  —  i'],
  ['a drug with instructions only', { drug: 'Vitamin D', instructions: 'daily' }, '', '  —  daily'],
  ['a drug alone', { drug: 'Paracetamol' }, '', ''],
  ['a bare text', 'Aspirin', '', ''],
])('%s', (_, element, onScreen, inDocument) => {
  const [line] = readPrescriptionLines(JSON.stringify([element]));
  expect(line.drug).toBe(typeof element === 'string' ? element : element.drug);
  expect(prescriptionDetails(line, ' · ')).toBe(onScreen);
  expect(historyPrescriptionText(line)).toBe(inDocument);
});

it.each([
  ['no text', null],
  ['an empty text', ''],
  ['text that is not JSON', 'Amoxicillin 500mg'],
  ['JSON that is not an array', '{"drug":"Amoxicillin"}'],
  ['an array of nothing usable', '[null, [1], true]'],
])('%s gives no lines', (_, text) => {
  expect(readPrescriptionLines(text)).toEqual([]);
});

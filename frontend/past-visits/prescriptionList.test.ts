import { describe, expect, it } from 'vitest';
import { prescriptionListOf, prescriptionSummary } from './prescriptionList';

describe('prescriptionListOf', () => {
  it.each([
    ['null', null, []],
    ['empty', '', []],
    ['not JSON', 'Ibuprofen 400mg', []],
    ['an object', '{"drug":"Ibuprofen","dose":"400mg"}', []],
    ['a number', '42', []],
    [
      'an array with things that are not items',
      '[{"drug":"Ibuprofen","dose":"400mg"},"Paracetamol",null,7,["x"]]',
      [{ drug: 'Ibuprofen', dose: '400mg' }],
    ],
  ])('%s', (_case, text, expected) => {
    expect(prescriptionListOf(text)).toEqual(expected);
  });
});

describe('prescriptionSummary', () => {
  it.each([
    ['instructions', { drug: 'D', dose: '', instructions: 'after meals', notes: 'n', frequency: 'f' }, 'after meals'],
    ['notes of an older line', { drug: 'D', dose: '', notes: 'with water', frequency: '2x daily' }, 'with water'],
    ['frequency and duration', { drug: 'D', dose: '', frequency: '2x daily', duration: '5 days' }, '2x daily · 5 days'],
    ['duration alone', { drug: 'D', dose: '', frequency: '', duration: '5 days' }, '5 days'],
    ['nothing', { drug: 'D', dose: '400mg' }, ''],
  ])('%s', (_case, item, summary) => {
    expect(prescriptionSummary(item)).toBe(summary);
  });
});

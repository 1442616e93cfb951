import { describe, expect, it } from 'vitest';
import { completionOf, drugFieldKey, matchingDrugs, pendingLine } from './drugSuggestions';

const offered = ['Paracetamol', 'Vitamin D3', 'Ibuprofen', 'Vitamin B12', 'Pantoprazole'];

describe('matchingDrugs', () => {
  it.each([
    ['para', ['Paracetamol']],
    ['PA', ['Paracetamol', 'Pantoprazole']],
    ['vitamin', ['Vitamin D3', 'Vitamin B12']],
    ['vitamin b', ['Vitamin B12']],
    [' para', []],
    ['   ', []],
    ['', []],
    ['cetamol', []],
  ])('%j', (text, expected) => {
    expect(matchingDrugs(offered, text)).toEqual(expected);
  });
});

describe('completionOf', () => {
  it.each([
    [['Paracetamol'], -1, 'para', 'Paracetamol'],
    [['Vitamin D3', 'Vitamin B12'], 1, 'vit', 'Vitamin B12'],
    [['Paracetamol'], -1, 'paracetamol', null],
    [[], -1, 'x', null],
  ])('%j, highlight %i, %j', (matches, highlighted, text, expected) => {
    expect(completionOf(matches, highlighted, text)).toBe(expected);
  });
});

describe('drugFieldKey', () => {
  const three = ['A1', 'A2', 'A3'];
  it.each([
    ['ArrowDown', three, -1, null, { kind: 'highlight', index: 0 }],
    ['ArrowDown', three, 2, null, { kind: 'highlight', index: 2 }],
    ['ArrowDown', [], -1, null, { kind: 'none' }],
    ['ArrowUp', three, 1, null, { kind: 'highlight', index: 0 }],
    ['ArrowUp', three, 0, null, { kind: 'highlight', index: -1 }],
    ['ArrowUp', three, -1, null, { kind: 'highlight', index: -1 }],
    ['Tab', three, 1, 'A1', { kind: 'take', name: 'A2' }],
    ['Tab', three, -1, 'A1', { kind: 'take', name: 'A1' }],
    ['Tab', [], -1, null, { kind: 'none' }],
    ['Enter', three, 2, null, { kind: 'take', name: 'A3' }],
    ['Enter', three, -1, 'A1', { kind: 'addLine' }],
    ['Escape', three, 1, null, { kind: 'closeList' }],
    ['a', three, 1, null, { kind: 'none' }],
  ] as const)('%s with highlight %i of %j', (key, matches, highlighted, completion, effect) => {
    expect(drugFieldKey(key, { matches, highlighted, completion })).toEqual(effect);
  });
});

describe('pendingLine', () => {
  it.each([
    [' Paracetamol ', ' 500mg ', ' after food ', { drug: 'Paracetamol', dose: '500mg', instructions: 'after food' }],
    ['Ibuprofen', '', '  ', { drug: 'Ibuprofen', dose: '' }],
    ['   ', '500mg', 'after food', null],
  ])('%j %j %j', (drug, dose, instructions, line) => {
    expect(pendingLine(drug, dose, instructions)).toEqual(line);
  });

  it('writes compact JSON with the members in order', () => {
    const line = pendingLine('Ibuprofen', '400mg', 'with food');
    expect(JSON.stringify([line])).toBe('[{"drug":"Ibuprofen","dose":"400mg","instructions":"with food"}]');
  });
});

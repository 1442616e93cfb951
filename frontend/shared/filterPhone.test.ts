import { expect, it } from 'vitest';
import { filterPhone } from './filterPhone';

it.each([
  ['+383 44 123 456', '+38344123456'],
  ['(044) 123-456', '044123-456'],
  ['044.123.456', '044123456'],
  ['04x4', '044'],
  ['abc', ''],
  ['٠٤٤ 12', '12'],
])('the phone filter turns %j into %j', (typed, kept) => {
  expect(filterPhone(typed)).toBe(kept);
});

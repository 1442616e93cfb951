import { describe, expect, it } from 'vitest';
import { i18n } from './setup';
import { valueText } from './valueText';

const statusKeys = {
  scheduled: 'scheduleVisit.status.scheduled',
  completed: 'scheduleVisit.status.completed',
  cancelled: 'scheduleVisit.status.cancelled',
};
const t = (key: string) => i18n.t(key);

describe('valueText', () => {
  it.each([
    ['a known value, by its key', 'cancelled', 'Anuluar'],
    ['a value outside the keys, as its key', 'noshow', 'scheduleVisit.status.noshow'],
    ['a value naming something the object has', 'constructor', 'scheduleVisit.status.constructor'],
    ['a value with dots and markup, unchanged', 'a.b <i>', 'scheduleVisit.status.a.b <i>'],
  ])('%s', (_, value, text) => {
    expect(valueText(t, statusKeys, value)).toBe(text);
  });
});

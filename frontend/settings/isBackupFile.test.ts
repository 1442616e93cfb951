import { expect, it } from 'vitest';
import { isBackupFile } from './isBackupFile';

const data = { patients: [], visits: [], encounters: [] };

it.each([
  ['a backup with three empty arrays', { version: '1.0', exportedAt: '', app: 'velmorast-v2', data }, true],
  ['any version, no exportedAt, odd rows', { version: 7, app: 'velmorast-v2', data: { ...data, patients: [null, 3] } }, true],
  ['another app tag', { app: 'velmorast-v1', data }, false],
  ['the tag in another letter case', { app: 'Velmorast-v2', data }, false],
  ['no app tag', { data }, false],
  ['visits as an object', { app: 'velmorast-v2', data: { ...data, visits: {} } }, false],
  ['encounters missing', { app: 'velmorast-v2', data: { patients: [], visits: [] } }, false],
  ['data as an array', { app: 'velmorast-v2', data: [] }, false],
  ['data missing', { app: 'velmorast-v2' }, false],
  ['a JSON array', [], false],
  ['a JSON text', 'velmorast-v2', false],
  ['null', null, false],
])('%s: %s', (_case, value, accepted) => {
  expect(isBackupFile(value)).toBe(accepted);
});

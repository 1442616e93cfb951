// One bound for every wait of the module tests, long enough for a loaded machine: Testing
// Library's find* queries and waitFor, and vi.waitFor. A condition already true passes at once, so
// only a fault costs the whole wait.
import { configure } from '@testing-library/dom';
import { vi } from 'vitest';

const waitBoundMs = 15000;

configure({ asyncUtilTimeout: waitBoundMs });

const waitFor = vi.waitFor;
vi.waitFor = (callback, options) =>
  waitFor(callback, typeof options === 'number' ? options : { timeout: waitBoundMs, ...options });

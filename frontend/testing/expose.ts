import * as data from '../data';

// Test builds only: browser tests and benchmarks reach the client through window.__dorvel.
export function exposeForTests(): void {
  (window as unknown as { __dorvel: Record<string, unknown> }).__dorvel = { data };
}

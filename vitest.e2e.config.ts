import { defineConfig } from 'vitest/config';

// End-to-end scenarios: Chromium against the test host (build it first: build/shell/dorvel-test-host).
export default defineConfig({
  test: {
    root: '.',
    include: ['e2e/browser/*.test.ts'],
    environment: 'node',
    testTimeout: 60000,
    hookTimeout: 60000,
    // A condition polled for is waited for as long as a busy machine needs; one already true
    // passes at once, so only a fault costs the whole wait.
    expect: { poll: { timeout: 15000 } },
  },
});

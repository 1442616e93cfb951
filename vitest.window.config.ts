import { defineConfig } from 'vitest/config';

// The automation build in a real window, driven by WebKitWebDriver (run under xvfb-run; build it
// first with -DDORVEL_AUTOMATION=ON). One window at a time: the files run one after another.
export default defineConfig({
  test: {
    root: '.',
    include: ['e2e/window/*.test.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 60000,
    hookTimeout: 120000,
  },
});

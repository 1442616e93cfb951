import { defineConfig } from 'vitest/config';

// The automation build in a real window, driven by WebKitWebDriver (build it first with
// -DDORVEL_AUTOMATION=ON). Each file has an X server of its own, so the files run side by side.
export default defineConfig({
  test: {
    root: '.',
    include: ['e2e/window/*.test.ts'],
    environment: 'node',
    setupFiles: ['e2e/window/ownDisplay.ts'],
    maxWorkers: 6,
    testTimeout: 60000,
    hookTimeout: 120000,
  },
});

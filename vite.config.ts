import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The shell embeds every file of dist/, the chunks of dynamic imports too.
export default defineConfig(({ mode }) => ({
  root: 'frontend',
  base: '/',
  plugins: [react()],
  define: {
    __DORVEL_TEST_BUILD__: JSON.stringify(mode === 'test'),
  },
  build: {
    outDir: mode === 'test' ? '../dist-test' : '../dist',
    emptyOutDir: true,
    modulePreload: false,
    // One style sheet, linked by the entry page, whichever chunk brings a rule.
    cssCodeSplit: false,
    chunkSizeWarningLimit: 4096,
  },
  test: {
    root: '.',
    environment: 'node',
    testTimeout: 20000,
    projects: [
      {
        extends: true,
        test: { name: 'modules', include: ['frontend/**/*.test.{ts,tsx}'], exclude: ['frontend/**/*.berlin.test.ts'] },
      },
      // Daylight-saving steps need a zone that has them, whatever the machine's zone is.
      { extends: true, test: { name: 'berlin', include: ['frontend/**/*.berlin.test.ts'], env: { TZ: 'Europe/Berlin' } } },
    ],
  },
}));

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
    chunkSizeWarningLimit: 4096,
  },
  test: {
    root: '.',
    include: ['frontend/**/*.test.{ts,tsx}'],
    environment: 'node',
    testTimeout: 20000,
  },
}));

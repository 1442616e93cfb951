import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// One script module, no lazily loaded chunks: the shell embeds every file of dist/.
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
    rollupOptions: {
      output: { inlineDynamicImports: true },
    },
  },
  test: {
    root: '.',
    include: ['frontend/**/*.test.{ts,tsx}'],
    environment: 'node',
    testTimeout: 20000,
  },
}));

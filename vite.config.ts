import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';

// The documents' typefaces, taken from Debian's fonts-liberation and fonts-dejavu-core packages when
// the front end is built: the build embeds the files among its assets, and the documents load them
// by URL. DejaVu Sans draws what Liberation Sans lacks.
const documentFontDir = '/usr/share/fonts/truetype';
const documentFontFiles = {
  regular: 'liberation/LiberationSans-Regular.ttf',
  bold: 'liberation/LiberationSans-Bold.ttf',
  italic: 'liberation/LiberationSans-Italic.ttf',
  fallbackRegular: 'dejavu/DejaVuSans.ttf',
  fallbackBold: 'dejavu/DejaVuSans-Bold.ttf',
  fallbackItalic: 'dejavu/DejaVuSans-Oblique.ttf',
};

// `virtual:document-fonts` names each file: a built asset's URL, or where the file lies on this
// machine for the module tests, which run in Node and read it from there.
function documentFonts(): Plugin {
  const id = 'virtual:document-fonts';
  let building = false;
  return {
    name: 'document-fonts',
    configResolved: (config) => void (building = config.command === 'build'),
    resolveId: (source) => (source === id ? `\0${id}` : undefined),
    load(loaded, options) {
      if (loaded !== `\0${id}`) return undefined;
      return Object.entries(documentFontFiles)
        .map(([name, file]) => {
          const path = join(documentFontDir, file);
          if (building) return `export { default as ${name} } from ${JSON.stringify(`${path}?url`)};`;
          return `export const ${name} = ${JSON.stringify(options?.ssr ? path : `/@fs${path}`)};`;
        })
        .join('\n');
    },
  };
}

// `virtual:test-hooks` is the test-mode front end's hand-over of its client to the tests, and empty in
// the application's: imported statically, the modules it reaches would be carried by the entry
// even where nothing calls it, as their top levels are not free of effects.
function testHooks(mode: string): Plugin {
  const id = 'virtual:test-hooks';
  const expose = fileURLToPath(new URL('./frontend/testing/expose.ts', import.meta.url));
  return {
    name: 'test-hooks',
    resolveId: (source) => (source === id ? `\0${id}` : undefined),
    load: (loaded) => {
      if (loaded !== `\0${id}`) return undefined;
      return mode === 'test' ? `export { exposeForTests } from ${JSON.stringify(expose)};` : 'export function exposeForTests() {}';
    },
  };
}

// The shell embeds every file of dist/, the chunks of dynamic imports too.
export default defineConfig(({ mode }) => ({
  root: 'frontend',
  base: '/',
  plugins: [react(), documentFonts(), testHooks(mode)],
  // The document worker is a module with chunks of its own, built with the same plug-ins.
  worker: { format: 'es', plugins: () => [documentFonts()] },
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
    setupFiles: ['frontend/testing/waitBound.ts'],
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

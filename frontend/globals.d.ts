// Set by the build: true in the test-mode front end that test builds embed.
declare const __DORVEL_TEST_BUILD__: boolean;

// The documents' font files (regular, bold, italic), by URL; see vite.config.ts.
declare module 'virtual:document-fonts' {
  export const regular: string;
  export const bold: string;
  export const italic: string;
}

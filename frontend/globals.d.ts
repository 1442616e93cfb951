// The test-mode front end's hand-over to the tests (testing/expose.ts), and nothing in the
// application's; see vite.config.ts.
declare module 'virtual:test-hooks' {
  export function exposeForTests(): void;
}

// The documents' font files (regular, bold, italic, and the fallback's), by URL; see vite.config.ts.
declare module 'virtual:document-fonts' {
  export const regular: string;
  export const bold: string;
  export const italic: string;
  export const fallbackRegular: string;
  export const fallbackBold: string;
  export const fallbackItalic: string;
}

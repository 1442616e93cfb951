// Signature only: the i18n branch brings the text tables and their set-up.
export function setupTexts(): void {}

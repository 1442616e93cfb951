// Signature only: the i18n branch brings the stored-language step.
export function applyStoredLanguage(): void {}

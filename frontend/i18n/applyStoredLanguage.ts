import { i18n, switchLanguage } from './setup';

// Runs beside the first drawing; the texts on screen follow when the answer arrives. The data
// service comes as a chunk of its own, which Home does not wait for.
export function applyStoredLanguage(): void {
  void readAndApply();
}

async function readAndApply(): Promise<void> {
  const languageAtStart = i18n.language;
  try {
    const { getSetting } = await import('../data');
    const stored = await getSetting('language');
    // A language the user picked meanwhile is newer than the stored one.
    if (stored && i18n.language === languageAtStart) await switchLanguage(stored);
  } catch (error) {
    console.warn('[i18n] reading the stored language failed:', error);
  }
}

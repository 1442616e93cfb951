import { getSetting } from '../data';
import { i18n } from './setup';

// Runs beside the first drawing; the texts on screen follow when the answer arrives.
export function applyStoredLanguage(): void {
  void readAndApply();
}

async function readAndApply(): Promise<void> {
  const languageAtStart = i18n.language;
  try {
    const stored = await getSetting('language');
    // A language the user picked meanwhile is newer than the stored one.
    if (stored && i18n.language === languageAtStart) await i18n.changeLanguage(stored);
  } catch (error) {
    console.warn('[i18n] reading the stored language failed:', error);
  }
}

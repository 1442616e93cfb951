import i18n, { type InitOptions, type Resource } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { tellShellLanguage } from '../bridge/shellLanguage';
import { sqTranslation, type TextTable } from './sq';

// Albanian, the language every start draws first, comes with the set-up; the other tables are
// chunks of their own, loaded at idle or by the first switch to them, whichever comes first.
const laterTables: Record<string, () => Promise<TextTable>> = {
  en: () => import('./en').then((m) => m.enTranslation),
};

export function textOptions(resources: Resource): InitOptions {
  return {
    resources,
    lng: 'sq',
    fallbackLng: 'en',
    // One namespace only: a ':' in a key built from stored data stays part of the key.
    nsSeparator: false,
    // Every text is drawn as plain text and never parsed as markup.
    interpolation: { escapeValue: false },
    // Albanian is in the bundle, so the set-up is done before the first drawing.
    initAsync: false,
  };
}

i18n.on('languageChanged', tellShellLanguage);
void i18n.use(initReactI18next).init(textOptions({ sq: { translation: sqTranslation } }));

// Every table, the fallback's too, so that whatever language is chosen next has all its texts.
export async function loadTextTables(): Promise<void> {
  await Promise.all(
    Object.entries(laterTables).map(async ([language, load]) => {
      if (!i18n.hasResourceBundle(language, 'translation')) i18n.addResourceBundle(language, 'translation', await load());
    }),
  );
}

// The whole interface changes at once, with the new language's texts already there.
export async function switchLanguage(language: string): Promise<void> {
  await loadTextTables();
  await i18n.changeLanguage(language);
}

export { i18n };

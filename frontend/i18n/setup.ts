import i18n, { type InitOptions, type Resource } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { tellShellLanguage } from '../bridge/shellLanguage';
import { enTranslation } from './en';
import { sqTranslation } from './sq';

export const uiTexts = {
  sq: { translation: sqTranslation },
  en: { translation: enTranslation },
} satisfies Resource;

export function textOptions(resources: Resource): InitOptions {
  return {
    resources,
    lng: 'sq',
    fallbackLng: 'en',
    // One namespace only: a ':' in a key built from stored data stays part of the key.
    nsSeparator: false,
    // Every text is drawn as plain text and never parsed as markup.
    interpolation: { escapeValue: false },
    // The tables are in the bundle, so the set-up is done before the first drawing.
    initAsync: false,
  };
}

i18n.on('languageChanged', tellShellLanguage);
void i18n.use(initReactI18next).init(textOptions(uiTexts));

export { i18n };

export { i18n, loadTextTables, switchLanguage } from './setup';
export { applyStoredLanguage } from './applyStoredLanguage';
export { sqTranslation, type TextTable } from './sq';
export { enTranslation } from './en';
export {
  aboutDeveloperBio,
  aboutEmailAddress,
  aboutProfileCaption,
  aboutProfileUrl,
} from './aboutBuildSettings';

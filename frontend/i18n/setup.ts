// Signature only: the i18n branch brings the text tables; importing this module sets them up.
import i18n from 'i18next';

export { i18n };

// The About screen's developer details. A build sets its own through these
// VITE_ variables; without them the front end carries the defaults below.

function buildSetting(value: unknown, fallback: string): string {
  return typeof value === 'string' && value !== '' ? value : fallback;
}

export const aboutDeveloperBio = {
  en: buildSetting(
    import.meta.env.VITE_DORVEL_DEVELOPER_BIO_EN,
    'Dorvel is made by Maelwick, an independent developer who builds simple, dependable software for small medical practices.',
  ),
  sq: buildSetting(
    import.meta.env.VITE_DORVEL_DEVELOPER_BIO_SQ,
    'Dorvel është krijuar nga Maelwick, një zhvillues i pavarur që ndërton softuer të thjeshtë dhe të besueshëm për klinika të vogla mjekësore.',
  ),
};

export const aboutProfileUrl = buildSetting(
  import.meta.env.VITE_DORVEL_DEVELOPER_PROFILE_URL,
  'https://www.example.com/maelwick',
);

// The link shows the address without its scheme.
export const aboutProfileCaption = aboutProfileUrl.replace(/^[a-z][a-z0-9+.-]*:\/\//i, '');

export const aboutEmailAddress = buildSetting(
  import.meta.env.VITE_DORVEL_DEVELOPER_EMAIL,
  'contact@example.com',
);

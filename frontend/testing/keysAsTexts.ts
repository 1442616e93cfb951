// Stands in for react-i18next in component tests: a text is its key, followed by its values.
function t(key: string, values?: Record<string, unknown>): string {
  return values === undefined ? key : `${key} ${JSON.stringify(values)}`;
}

export function useTranslation() {
  return { t };
}

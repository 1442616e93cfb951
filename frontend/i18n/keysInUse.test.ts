import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { describe, expect, it } from 'vitest';
import { enTranslation } from './en';
import { sqTranslation } from './sq';

const frontendDir = join(import.meta.dirname, '..');
const namespaces = Object.keys(sqTranslation).join('|');

// A looked-up key, or the fixed start of a key completed from data
// (`scheduleVisit.status.${status}`, 'patientRegistration.fields.' + gender).
type KeyUse = { key: string; isPrefix: boolean };

const keyPatterns = [
  /\bt\(\s*(['"`])((?:(?!\1)[^\\\n])+)\1/g,
  /\bi18nKey=\{?\s*(['"`])((?:(?!\1)[^\\\n])+)\1/g,
  // Only dotted values: a field such as settingKey: 'clinic_name' names no text.
  /\b\w*Key\s*:\s*(['"`])([A-Za-z]\w*(?:\.\w*)+(?:\$\{[^}]*\})?)\1/g,
  new RegExp(`(['"\`])((?:${namespaces})(?:\\.[a-z][A-Za-z0-9]*)+\\.?(?:\\$\\{[^}]*\\})?)\\1`, 'g'),
];

function keysInSource(source: string): KeyUse[] {
  const uses = new Map<string, KeyUse>();
  for (const pattern of keyPatterns) {
    for (const match of source.matchAll(pattern)) {
      const text = match[2];
      const fixedPart = text.split('${')[0];
      const isPrefix = fixedPart !== text || fixedPart.endsWith('.');
      uses.set(`${fixedPart} ${isPrefix}`, { key: fixedPart, isPrefix });
    }
  }
  return [...uses.values()];
}

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return entry.name === 'node_modules' ? [] : sourceFiles(path);
    return /\.(ts|tsx)$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

function leafKeys(tree: object, prefix = ''): string[] {
  return Object.entries(tree).flatMap(([name, value]) =>
    typeof value === 'string' ? [prefix + name] : leafKeys(value, `${prefix}${name}.`),
  );
}

function missingFrom(table: object, uses: KeyUse[]): string[] {
  const keys = leafKeys(table);
  return uses
    .filter(({ key, isPrefix }) =>
      isPrefix ? !keys.some((k) => k.startsWith(key)) : !keys.includes(key),
    )
    .map(({ key, isPrefix }) => (isPrefix ? `${key}…` : key));
}

describe('keysInSource', () => {
  it('finds looked-up keys, keys in key fields and keys completed from data', () => {
    const source = [
      "const title = t('patientList.title');",
      'const row = i18n.t("home.newVisit.title", { count });',
      "const section = { labelKey: 'encounter.soap.plan', pdfLabel: 'Plani', settingKey: 'clinic_name' };",
      'const badge = t(`scheduleVisit.status.${visit.status}`);',
      "const gender = t('patientRegistration.fields.' + patient.gender);",
      "const cards = ['home.about.title'];",
      '<Trans i18nKey="nav.home" />',
      "const notAKey = 'visit-2025-03-05.pdf'; split('.');",
    ].join('\n');
    expect(keysInSource(source)).toEqual(
      expect.arrayContaining([
        { key: 'patientList.title', isPrefix: false },
        { key: 'home.newVisit.title', isPrefix: false },
        { key: 'encounter.soap.plan', isPrefix: false },
        { key: 'scheduleVisit.status.', isPrefix: true },
        { key: 'patientRegistration.fields.', isPrefix: true },
        { key: 'home.about.title', isPrefix: false },
        { key: 'nav.home', isPrefix: false },
      ]),
    );
    const found = keysInSource(source).map((use) => use.key);
    expect(found).not.toContain('visit-2025-03-05.pdf');
    expect(found).not.toContain('clinic_name');
  });

  it('reports a key or a key start that a table lacks', () => {
    const uses = keysInSource("t('patientList.titel'); t(`encounter.soapp.${s}`); t('nav.home')");
    expect(missingFrom(sqTranslation, uses)).toEqual(['patientList.titel', 'encounter.soapp.…']);
  });
});

describe('keys the front end looks up', () => {
  const uses = sourceFiles(frontendDir).flatMap((file) =>
    keysInSource(readFileSync(file, 'utf8')).map((use) => ({ ...use, file: relative(frontendDir, file) })),
  );

  it.each([
    ['sq', sqTranslation],
    ['en', enTranslation],
  ])('exist in the %s table', (_language, table) => {
    const missing = uses.filter((use) => missingFrom(table, [use]).length > 0);
    expect(missing.map((use) => `${use.file}: ${use.key}`)).toEqual([]);
  });

  // A key completed from data passes as long as any key starts the same way, so a field added
  // without its texts would show its raw key: the front end writes every key out whole instead.
  it('are written out whole, none completed from data', () => {
    const completed = uses.filter((use) => use.isPrefix);
    expect(completed.map((use) => `${use.file}: ${use.key}…`)).toEqual([]);
  });
});

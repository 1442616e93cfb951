#!/usr/bin/env node
// Fails when an import runs against the design's direction: prints one line per wrong import
// (file:line: why) and exits 1. Run from anywhere; it reads the tree it sits in.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, posix, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const features = new Set(['patients', 'schedule', 'encounters', 'past-visits', 'settings']);

// The pieces one feature folder may take from another, without the file extension.
const sharedPieces = new Set([
  'patients/PatientForm',
  'schedule/PatientLookupField',
  'schedule/calendarTime',
  'encounters/soapSections',
  'encounters/encounterSnapshot',
  'encounters/EncounterDocument',
  'encounters/printEncounterDocument',
  'settings/ImageCropField',
]);

// Storage is the SQL plug-in: its typed calls, the data service's raw statements, its commands.
const storageModules = new Set(['bridge/sql', 'data/database']);
const storageCommand = 'plugin:sql|';
// The data service, the bridge it sits on, and the test build's hand-over of both to the tests.
const storageAllowed = new Set(['data', 'bridge', 'testing']);

const specifier = /(?:\bfrom\s*|\bimport\s*\(\s*|\bimport\s+|\bvi\.mock\(\s*)(['"])([^'"\n]+)\1/g;
const include = /^\s*#\s*include\s*"([^"]+)"/gm;

function lineOf(text, index) {
  return text.slice(0, index).split('\n').length;
}

const topFolder = (path) => (path.includes('/') ? path.slice(0, path.indexOf('/')) : '');
const withoutExtension = (path) => path.replace(/\.(tsx?|mjs|js)$/, '');

// `file` and `files` keys are paths under frontend/, with "/".
function frontendViolations(file, text) {
  const found = [];
  const from = topFolder(file);
  const report = (index, why) => found.push(`frontend/${file}:${lineOf(text, index)}: ${why}`);
  for (const match of text.matchAll(specifier)) {
    const spec = match[2];
    if (!spec.startsWith('.')) continue;
    const target = withoutExtension(posix.normalize(posix.join(posix.dirname(file), spec)));
    const to = topFolder(target);
    if (to === 'app' && from !== 'app' && from !== '')
      report(match.index, `imports ${target} from frontend/app/, which sits above it`);
    if (features.has(from) && features.has(to) && from !== to && !sharedPieces.has(target))
      report(match.index, `${from} imports ${target}, which is not one of the pieces ${to} shares`);
    if (storageModules.has(target) && !storageAllowed.has(from))
      report(match.index, `reaches storage through ${target}; only frontend/data/ may`);
  }
  if (!storageAllowed.has(from)) {
    for (let at = text.indexOf(storageCommand); at >= 0; at = text.indexOf(storageCommand, at + 1))
      report(at, `calls the SQL plug-in directly; only frontend/data/ may`);
  }
  return found;
}

// `file` is a path under shell/src/, with "/".
function shellViolations(file, text) {
  if (!file.startsWith('platform/')) return [];
  const found = [];
  for (const match of text.matchAll(include)) {
    if (match[1].startsWith('lib/'))
      found.push(`shell/src/${file}:${lineOf(text, match.index)}: the platform layer includes ${match[1]} from start-up`);
  }
  return found;
}

// `frontend` and `shell` map a path under frontend/ or shell/src/ to the file's text.
export function importViolations({ frontend = {}, shell = {} }) {
  return [
    ...Object.entries(frontend).flatMap(([file, text]) => frontendViolations(file, text)),
    ...Object.entries(shell).flatMap(([file, text]) => shellViolations(file, text)),
  ];
}

function sources(root, extensions) {
  const files = {};
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (extensions.some((ext) => entry.name.endsWith(ext)))
        files[relative(root, path).split(sep).join('/')] = readFileSync(path, 'utf8');
    }
  };
  walk(root);
  return files;
}

function main() {
  const repo = join(dirname(fileURLToPath(import.meta.url)), '..');
  const found = importViolations({
    frontend: sources(join(repo, 'frontend'), ['.ts', '.tsx']),
    shell: sources(join(repo, 'shell', 'src'), ['.hpp', '.cpp', '.h']),
  });
  for (const line of found) console.error(line);
  if (found.length > 0) {
    console.error(`${found.length} import(s) against the design's direction`);
    process.exit(1);
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();

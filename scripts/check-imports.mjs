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
const include = /^[ \t]*#[ \t]*include[ \t]*"([^"]+)"/gm;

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

// The native layers: shell/layers.json. A file lies in the layer of the longest path that holds it.
function layerOf(layers, file) {
  let best;
  for (const layer of layers)
    if ((file === layer.path || file.startsWith(`${layer.path}/`)) && (!best || layer.path.length > best.path.length))
      best = layer;
  return best;
}

function excepted(table, file, target) {
  return (table.exceptions ?? []).some((e) => e.file === file && e.includes === target);
}

// `file` is a path under shell/src/, with "/".
function shellViolations(table, file, text) {
  const from = layerOf(table.layers, file);
  if (!from) return [`shell/src/${file}: lies in no layer of shell/layers.json`];
  const found = [];
  for (const match of text.matchAll(include)) {
    const target = match[1];
    const to = layerOf(table.layers, target);
    const at = `shell/src/${file}:${lineOf(text, match.index)}`;
    if (!to) found.push(`${at}: includes ${target}, which lies in no layer of shell/layers.json`);
    else if (to !== from && !from.uses.includes(to.path) && !excepted(table, file, target))
      found.push(`${at}: ${from.path} includes ${target} of ${to.path}; ${from.path} may use ${from.uses.join(', ') || 'no other layer'}`);
  }
  return found;
}

// What is wrong with the table itself: a use of a layer it does not have, or a cycle.
export function layerTableProblems(table) {
  const byPath = new Map(table.layers.map((layer) => [layer.path, layer]));
  const found = [];
  for (const layer of table.layers)
    for (const use of layer.uses)
      if (!byPath.has(use)) found.push(`shell/layers.json: ${layer.path} uses ${use}, which is no layer`);
  const state = new Map(); // 'open' while its uses are walked, then 'done'
  const walk = (layer, trail) => {
    if (state.get(layer.path) === 'done') return;
    if (state.get(layer.path) === 'open') {
      found.push(`shell/layers.json: the layers use each other in a cycle: ${[...trail, layer.path].join(' -> ')}`);
      return;
    }
    state.set(layer.path, 'open');
    for (const use of layer.uses) if (byPath.has(use)) walk(byPath.get(use), [...trail, layer.path]);
    state.set(layer.path, 'done');
  };
  for (const layer of table.layers) walk(layer, []);
  return found;
}

// The table's exceptions that no file of the whole tree `shell` needs any more.
export function unusedExceptions(table, shell) {
  return (table.exceptions ?? [])
    .filter((e) => ![...(shell[e.file] ?? '').matchAll(include)].some((match) => match[1] === e.includes))
    .map((e) => `shell/layers.json: the exception for ${e.file} including ${e.includes} is no longer needed`);
}

// `frontend` and `shell` map a path under frontend/ or shell/src/ to the file's text; `layers` is
// the table of shell/layers.json.
export function importViolations({ frontend = {}, shell = {}, layers = { layers: [] } }) {
  return [
    ...Object.entries(frontend).flatMap(([file, text]) => frontendViolations(file, text)),
    ...Object.entries(shell).flatMap(([file, text]) => shellViolations(layers, file, text)),
  ];
}

export function readLayerTable(repo) {
  return JSON.parse(readFileSync(join(repo, 'shell', 'layers.json'), 'utf8'));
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
  const layers = readLayerTable(repo);
  const shell = sources(join(repo, 'shell', 'src'), ['.hpp', '.cpp', '.h']);
  const found = [
    ...layerTableProblems(layers),
    ...importViolations({ frontend: sources(join(repo, 'frontend'), ['.ts', '.tsx']), shell, layers }),
    ...unusedExceptions(layers, shell),
  ];
  for (const line of found) console.error(line);
  if (found.length > 0) {
    console.error(`${found.length} import(s) against the design's direction`);
    process.exit(1);
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();

// The bench suite: every figure beside a reference measured in the same run. Run it through
// bench/run, which gives it an X display.
import { execFile } from 'node:child_process';
import { mkdtemp, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { chromiumRoundTripUs } from './lib/chromium-roundtrip.mjs';
import { measureDataPaths } from './lib/data-paths.mjs';
import { documentClickFigures, measureDocumentClicks } from './lib/document-clicks.mjs';
import { entryScriptSizes } from './lib/entry-script.mjs';
import { encounterFigures, measureEncounterDocuments } from './lib/encounter-pdf.mjs';
import { exportFigure, measureExportMemory } from './lib/export-memory.mjs';
import { firstUseFigures, measureFirstUse } from './lib/first-use.mjs';
import { keyFigures, measureKeyBursts } from './lib/key-bursts.mjs';
import { SMALL_PRACTICE, measureScreens } from './lib/screens.mjs';
import { measureHistoryPdf } from './lib/history-pdf.mjs';
import { largeDocumentFigures, measureLargeNote, measureSaveRounds } from './lib/large-documents.mjs';
import { tool } from './lib/native.mjs';
import { measureSchedule, scheduleFigures } from './lib/schedule.mjs';
import { startRecorder } from './lib/recorder.mjs';
import { SETTINGS, measureStarts } from './lib/start-memory.mjs';

// The data paths run a second time under WebKit's own drawing, beside the shell's choice.
const OTHER = "WebKit's default policy";
import { printTable, withRatio, writeResults } from './lib/table.mjs';

const quick = process.argv.includes('--quick');
const sizes = quick
  ? { starts: 1, warm: false, settingRuns: 0, roundTrips: 100, writes: 20, importRows: 200, patients: 2000, queryRounds: 5, search: 'an', pdfRounds: 2, historyRounds: 1, scheduleRounds: 2,
      practice: { patients: 1000, visits: 5000, encounters: 5000 }, screenRounds: 1, firstUseRounds: 1, keyCount: 40, keyRounds: 1, documentRounds: 1, largeNoteBytes: 2 ** 20, saveRounds: 30 }
  : { starts: 5, warm: true, settingRuns: 3, roundTrips: 1000, writes: 200, importRows: 10000, patients: 100000, queryRounds: 21, search: 'an', pdfRounds: 9, historyRounds: 5, scheduleRounds: 9,
      practice: { patients: 10000, visits: 50000, encounters: 50000 }, screenRounds: 3, firstUseRounds: 3, keyCount: 300, keyRounds: 5, documentRounds: 3, largeNoteBytes: 2 ** 20, saveRounds: 300 };

const root = resolve(import.meta.dirname, '..');
const build = join(root, 'build');
const tools = {
  window: join(build, 'bench/dorvel-bench-window'),
  bare: join(build, 'bench/dorvel-bench-bare'),
  knobs: join(build, 'bench/libdorvel-bench-webkit-knobs.so'),
  sql: join(build, 'bench/dorvel-bench-sql'),
  data: join(build, 'bench/dorvel-bench-data'),
  assets: join(build, 'bench/dorvel-bench-assets'),
  xWindow: join(build, 'shell/dorvel_x_window'),
  testHost: join(build, 'shell/dorvel-test-host'),
};

const fileSize = async (path) => (await stat(path)).size / 2 ** 20;

// The size the executable would ship at, without its debugging sections.
async function strippedSize(path) {
  const dir = await mkdtemp(join(tmpdir(), 'dorvel-bench-strip-'));
  try {
    await promisify(execFile)('strip', ['-o', join(dir, 'exe'), path]);
    return await fileSize(join(dir, 'exe'));
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

function startFigures(starts, entry) {
  return [
    { name: 'exec → Home interactive (median)', value: starts.home.startMs, unit: 'ms',
      reference: 'exec → bare page request', referenceValue: starts.bare.startMs },
    { name: 'entry script of the application build', value: entry.entryKib, unit: 'KiB',
      reference: 'every script of the build', referenceValue: entry.allScriptsKib },
    { name: 'Home start: page parsed → entry fetched, parsed and run (median)', value: starts.home.parseAndRunMs, unit: 'ms',
      reference: 'exec → Home interactive', referenceValue: starts.home.startMs },
    { name: 'Home start: entry run → first render committed (median)', value: starts.home.firstRenderMs, unit: 'ms',
      reference: 'exec → Home interactive', referenceValue: starts.home.startMs },
    { name: 'memory after Home (PSS, tree)', value: starts.home.pssMib, unit: 'MiB',
      reference: 'bare page', referenceValue: starts.bare.pssMib },
  ];
}

function settingFigures(name, starts) {
  return [
    { name: `memory after Home, ${name}`, value: starts.home.pssMib, unit: 'MiB',
      reference: 'bare page, same setting', referenceValue: starts.bare.pssMib },
    { name: `exec → Home, ${name}`, value: starts.home.startMs, unit: 'ms',
      reference: 'bare page, same setting', referenceValue: starts.bare.startMs },
  ];
}

// setting: empty for the shell's choice, else the name of the setting the window ran with.
function dataFigures(data, setting) {
  const tag = (name) => (setting ? `${name}, ${setting}` : name);
  return [
    { name: tag('round trip select 1, window'), value: data.page.roundTripUs, unit: 'µs',
      reference: 'SQL plug-in in C++', referenceValue: data.direct.direct_mean_us },
    { name: tag('round trip select 1, window, web process link'), value: data.page.roundTripUs, unit: 'µs',
      reference: 'same call as a request to the scheme', referenceValue: data.page.schemeRoundTripUs },
    { name: tag('file write of 64 KiB, window'), value: data.page.writeUs, unit: 'µs',
      reference: 'select 1 round trip', referenceValue: data.page.roundTripUs },
    { name: tag(`database opening, up to date (${data.page.openingCalls} SQL calls meanwhile)`), value: data.page.openingMs,
      unit: 'ms', reference: '125 window round trips', referenceValue: (125 * data.page.roundTripUs) / 1000 },
    { name: tag('database opening, up to date, the page at rest'), value: data.page.openingAtRestMs,
      unit: 'ms', reference: '125 window round trips', referenceValue: (125 * data.page.roundTripUs) / 1000 },
    { name: tag(`patients count + page, "${sizes.search}" in ${sizes.patients.toLocaleString('en')} (median)`),
      value: data.search.queryMs, unit: 'ms', reference: 'same statements in C++', referenceValue: data.query.query_median_ms },
    { name: tag(`importAllData, ${sizes.importRows.toLocaleString('en')} rows`), value: data.page.importRowsPerS,
      unit: 'rows/s', reference: 'autocommit inserts in C++', referenceValue: data.inserts.inserts_rows_per_s },
    { name: tag(`backup import through the Settings screen, ${sizes.importRows.toLocaleString('en')} rows`),
      value: data.screen.screenImportRowsPerS, unit: 'rows/s', reference: 'autocommit inserts in C++',
      referenceValue: data.screenInserts.inserts_rows_per_s },
  ];
}

const practiceSize = ({ patients, visits, encounters }) =>
  `${patients.toLocaleString('en')} patients, ${visits.toLocaleString('en')} visits, ${encounters.toLocaleString('en')} encounters`;

// The screens' answers that both databases drew; the others are listed after the table.
function screenFigures(screens) {
  return Object.entries(screens.practice)
    .filter(([name, ms]) => ms !== null && screens.small[name] != null)
    .map(([name, ms]) => ({ name: `click → data drawn, ${name}, ${practiceSize(sizes.practice)}`, value: ms, unit: 'ms',
      reference: `${practiceSize(SMALL_PRACTICE)}`, referenceValue: screens.small[name] }));
}

function historyFigures({ firstMs, histories }) {
  const [one, twenty, forty, twoHundred] = [histories[1], histories[20], histories[40], histories[200]];
  return [
    { name: 'first history PDF, 1 encounter (loads the toolkit)', value: firstMs, unit: 'ms',
      reference: 'the same PDF again', referenceValue: one.ms },
    { name: `history PDF, 20 encounters (${twenty.pages} pages)`, value: twenty.ms, unit: 'ms',
      reference: `1 encounter (${one.pages} page)`, referenceValue: one.ms },
    { name: `history PDF, 40 encounters (${forty.pages} pages)`, value: forty.ms, unit: 'ms',
      reference: '2 × the 20-encounter PDF', referenceValue: 2 * twenty.ms },
    { name: `history PDF, 200 encounters (${twoHundred.pages} pages)`, value: twoHundred.ms, unit: 'ms',
      reference: '10 × the 20-encounter PDF', referenceValue: 10 * twenty.ms },
  ];
}

async function sizeFigures() {
  const assets = await tool(tools.assets, []);
  const app = join(build, 'shell/dorvel');
  const probe = join(build, 'shell/dorvel_window_probe');
  return [
    { name: 'executable size, as built', value: await fileSize(app), unit: 'MiB',
      reference: 'same shell, probe page', referenceValue: await fileSize(probe) },
    { name: 'executable size, stripped', value: await strippedSize(app), unit: 'MiB',
      reference: 'same shell, probe page', referenceValue: await strippedSize(probe) },
    { name: 'embedded front end, compressed', value: assets.compressed_bytes / 1024, unit: 'KiB',
      reference: 'inflated', referenceValue: assets.inflated_bytes / 1024 },
  ];
}

const recorder = await startRecorder();
const details = {};
try {
  const figures = [];
  details.starts = await measureStarts(tools, recorder, SETTINGS["shell's choice"], sizes.starts, sizes.warm);
  details.entryScript = await entryScriptSizes(join(root, 'dist'));
  figures.push(...startFigures(details.starts, details.entryScript));
  details.settings = {};
  if (sizes.settingRuns > 0) {
    for (const [name, env] of Object.entries(SETTINGS)) {
      if (name === "shell's choice") continue;
      details.settings[name] = await measureStarts(tools, recorder, env, sizes.settingRuns, false);
      figures.push(...settingFigures(name, details.settings[name]));
    }
  }
  details.data = await measureDataPaths(tools, recorder, sizes, SETTINGS["shell's choice"]);
  figures.push(...dataFigures(details.data, ''));
  const chromiumUs = await chromiumRoundTripUs(tools.testHost, sizes.roundTrips);
  figures.push({ name: 'round trip select 1, test host in Chromium', value: chromiumUs, unit: 'µs',
    reference: 'SQL plug-in in C++', referenceValue: details.data.direct.direct_mean_us });
  if (sizes.settingRuns > 0) {
    details.dataOtherDrawing = await measureDataPaths(tools, recorder, sizes, SETTINGS[OTHER]);
    figures.push(...dataFigures(details.dataOtherDrawing, OTHER));
  }
  details.encounterDocuments = await measureEncounterDocuments(tools, recorder, sizes, SETTINGS["shell's choice"]);
  figures.push(...encounterFigures(details.encounterDocuments));
  details.screens = await measureScreens(tools, recorder, sizes, SETTINGS["shell's choice"]);
  figures.push(...screenFigures(details.screens));
  details.exportMemory = await measureExportMemory(tools, recorder, sizes, SETTINGS["shell's choice"]);
  figures.push(exportFigure(details.exportMemory, practiceSize(sizes.practice)));
  details.firstUse = await measureFirstUse(tools, recorder, sizes, SETTINGS["shell's choice"]);
  figures.push(...firstUseFigures(details.firstUse, details.screens.practice, details.starts.home.pssMib));
  details.keyBursts = await measureKeyBursts(tools, recorder, sizes, SETTINGS["shell's choice"]);
  figures.push(...keyFigures(details.keyBursts, sizes.keyCount));
  details.documentClicks = await measureDocumentClicks(tools, recorder, sizes, SETTINGS["shell's choice"]);
  figures.push(...documentClickFigures(details.documentClicks));
  details.largeDocuments = {
    note: await measureLargeNote(tools, recorder, sizes.largeNoteBytes, SETTINGS["shell's choice"]),
    saveRounds: await measureSaveRounds(tools, recorder, sizes.saveRounds, SETTINGS["shell's choice"]),
  };
  figures.push(...largeDocumentFigures(details.largeDocuments));
  details.historyPdf = await measureHistoryPdf(tools, recorder, sizes, SETTINGS["shell's choice"]);
  figures.push(...historyFigures(details.historyPdf));
  details.schedule = await measureSchedule(tools, recorder, sizes, SETTINGS["shell's choice"]);
  figures.push(...scheduleFigures(details.schedule, sizes));
  figures.push(...(await sizeFigures()));

  const table = figures.map(withRatio);
  printTable(table);
  const undrawn = Object.keys(details.screens.practice).filter((name) =>
    details.screens.practice[name] === null || details.screens.small[name] == null);
  for (const [id, ms] of Object.entries(details.firstUse.firstClickMs)) if (ms === null) undrawn.push(`${id} first click`);
  if (undrawn.length) console.log(`\nnot drawn on one of the databases (screen or step not there): ${undrawn.join(', ')}`);
  await writeResults(join(root, 'bench/results.json'), { quick, sizes, figures: table, details });
} finally {
  await recorder.close();
}

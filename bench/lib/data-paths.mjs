// The data paths in the window's page against the same statements in C++: opening an up-to-date
// database, `select 1` round trips, a backup import (by the data service, and through the Settings
// screen), and the patient list's search.
import { randomUUID } from 'node:crypto';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { tool } from './native.mjs';
import { importThroughSettings, nothingMore, pageScript, patientSearch, roundTripsAndImport } from './page-tasks.mjs';
import { Window, makeFolders, writeScript } from './window.mjs';

// Backup rows of patients first…first + count − 1, in the form exportAllData writes.
function backupPatients(count, first = 1) {
  return Array.from({ length: count }, (_, n) => first - 1 + n).map((i) => ({
    id: i + 1, first_name: `Import${i}`, last_name: 'Bench', personal_number: `I${i}`, date_of_birth: '1985-06-15',
    gender: i % 2 ? 'male' : 'female', email: null, phone: `+35569${i}`, city: 'Tirana', blood_type: null,
    allergies: null, medical_history: null, created_at: '2024-01-01 08:00:00', updated_at: '2024-01-01 08:00:00',
    sync_id: randomUUID(), device_id: 'bench-computer', needs_sync: 1, synced_at: null,
  }));
}

// Runs one task in the window's page and answers what it returned; `before` (given the answer) is
// awaited before the window closes.
/** @param {(answer: any) => Promise<unknown>} [before] */
export async function inWindow(tools, recorder, folders, env, name, task, args, before = async () => {}) {
  const script = await writeScript(folders, `${name}.js`, pageScript(task, args));
  const window = Window.open({ exe: tools.window, knobs: tools.knobs, recorder, folders, env, script });
  try {
    const event = await window.event(recorder, (e) => e.eventName === 'bench_result', 600000);
    const answer = JSON.parse(event.props.answer);
    if (!answer.ok) throw new Error(`${name} failed in the page: ${answer.error}`);
    await before(answer);
    return answer;
  } finally {
    await window.close(tools.xWindow);
  }
}

// env: WebKit settings for the window (see SETTINGS in start-memory.mjs).
export async function measureDataPaths(tools, recorder, sizes, env) {
  const folders = await makeFolders();
  const db = join(folders.config, 'com.maelwick.dorvel', 'patients.db');
  const reference = join(folders.root, 'reference.db');
  const rowsFile = join(folders.root, 'rows.json');
  try {
    await inWindow(tools, recorder, folders, env, 'create', nothingMore, {});
    await tool(tools.data, ['copy', db, reference]);
    const rows = backupPatients(sizes.importRows);
    const page = await inWindow(tools, recorder, folders, env, 'import', roundTripsAndImport,
      { roundTrips: sizes.roundTrips, writes: sizes.writes, rows });
    // The reference runs the import's own insert, as the page made it.
    await writeFile(rowsFile, JSON.stringify({ ...page.importInsert, rows }));
    const inserts = await tool(tools.data, ['inserts', reference, rowsFile]);
    // The same count of new rows again, through the Settings screen; the reference inserts them
    // into its copy, which holds the first rows too.
    const screenRows = backupPatients(sizes.importRows, sizes.importRows + 1);
    await writeFile(rowsFile, JSON.stringify({ ...page.importInsert, rows: screenRows }));
    const screen = await inWindow(tools, recorder, folders, env, 'screen-import', importThroughSettings, { rows: screenRows });
    const screenInserts = await tool(tools.data, ['inserts', reference, rowsFile]);
    const direct = await tool(tools.sql, [String(sizes.roundTrips)]);

    await tool(tools.data, ['seed', db, String(sizes.patients)]);
    // The reference brackets the page's run, so that a change of the machine's load hits both.
    const queryArgs = ['query', db, sizes.search, String(sizes.queryRounds)];
    const before = await tool(tools.data, queryArgs);
    const search = await inWindow(tools, recorder, folders, env, 'search', patientSearch,
      { search: sizes.search, rounds: sizes.queryRounds });
    const after = await tool(tools.data, queryArgs);
    /** @type {Record<string, number>} */
    const query = { ...after, query_median_ms: (before.query_median_ms + after.query_median_ms) / 2 };
    if (query.match_count !== search.count)
      throw new Error(`the page counted ${search.count} matches, SQLite ${query.match_count}`);
    return { page, inserts, screen, screenInserts, direct, search, query };
  } finally {
    await folders.remove();
  }
}

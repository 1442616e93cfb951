import { BACKUP_APP_TAG, BACKUP_FORMAT_VERSION, BACKUP_TABLES } from './backup';
import { query } from './database';
import type { BackupFile, BackupRow } from './types';

const PAGE_ROWS = 1000;

// A row's lines at the depth of the backup's arrays.
const ROW_INDENT = '      ';

function rowText(row: BackupRow): string {
  return ROW_INDENT + JSON.stringify(row, null, 2).replaceAll('\n', `\n${ROW_INDENT}`);
}

// The backup file: the text JSON.stringify(document, null, 2) gives for the whole `BackupFile`,
// read and written a page of rows at a time. Each piece becomes a Blob, which the web view keeps
// outside the page, so the page holds one page of rows at a time however large the database.
export async function exportAllData(): Promise<Blob> {
  const pieces: Blob[] = [];
  const write = (text: string) => pieces.push(new Blob([text]));
  const head: Omit<BackupFile, 'data'> = {
    version: BACKUP_FORMAT_VERSION,
    exportedAt: new Date().toISOString(),
    app: BACKUP_APP_TAG,
  };
  write(`${JSON.stringify(head, null, 2).slice(0, -2)},\n  "data": {\n`);
  for (const [i, { name: table }] of BACKUP_TABLES.entries()) {
    write(`    ${JSON.stringify(table)}: [`);
    let written = 0;
    let rows = await query<BackupRow>(`SELECT * FROM ${table} ORDER BY id ASC LIMIT $1`, [PAGE_ROWS]);
    while (rows.length > 0) {
      write((written === 0 ? '\n' : ',\n') + rows.map(rowText).join(',\n'));
      written += rows.length;
      const last = rows[rows.length - 1].id as number;
      rows = await query<BackupRow>(`SELECT * FROM ${table} WHERE id > $1 ORDER BY id ASC LIMIT $2`, [last, PAGE_ROWS]);
    }
    write(`${written === 0 ? '' : '\n    '}]${i < BACKUP_TABLES.length - 1 ? ',' : ''}\n`);
  }
  write('  }\n}');
  return new Blob(pieces, { type: 'application/json' });
}

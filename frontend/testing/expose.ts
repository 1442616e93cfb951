// Test builds only: browser tests and benchmarks reach the client through window.__dorvel.
import { Channel } from '../bridge/channel';
import { invoke } from '../bridge/invoke';
import * as sql from '../bridge/sql';
import * as data from '../data';
import { BACKUP_TABLES, importStatements, type BackupTable } from '../data/backup';
import { openAndPrepare } from '../data/opening';
import { forgetLastDocument, prepareDocuments } from '../documents/documentPdf';
import { encounterPdf } from '../encounters/encounterPdf';
import { printEncounterDocument } from '../encounters/printEncounterDocument';
import { historyPdf } from '../patients/historyPdf';
import { daySlots } from '../schedule/weekGrid';

export function exposeForTests(): void {
  (window as unknown as { __dorvel: Record<string, unknown> }).__dorvel = {
    invoke,
    Channel,
    sql,
    data,
    // The opening's statements once more, on a database the page has already opened.
    opening: { openAndPrepare },
    // The statements a backup import makes for a table, for the bench's reference to run as they are.
    backup: {
      importStatements: (name: BackupTable, floor: number) =>
        importStatements(BACKUP_TABLES.find((table) => table.name === name)!, floor),
    },
    encounters: { encounterPdf, printEncounterDocument },
    patients: { historyPdf },
    // The calendar's slots, for the bench to book visits into whatever hours the grid has.
    schedule: { daySlots },
    // Resolves once the document worker is warm: at once when the idle warm-up has done it. After
    // `forgetLastDocument`, the next document is made even if it equals the last.
    documents: { prepareDocuments, forgetLastDocument },
  };
}

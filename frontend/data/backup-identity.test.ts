import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  backupOf,
  counts,
  encounterRow as E,
  filing,
  insertRows,
  patientRow as P,
  practiceGoesOn,
  visitRow as V,
} from './testing/backupRecords';
import { useServiceOnHost } from './testing/service';
import type { BackupFile } from './types';

vi.mock('../bridge/invoke', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../bridge/invoke')>();
  return { ...actual, invoke: vi.fn(actual.invoke) };
});

const loaded = useServiceOnHost();

// Each case is a practice of its own: no rows, and no id given before.
beforeEach(async () => {
  await loaded.service.clearAllData();
  await loaded.sql.execute('DELETE FROM sqlite_sequence');
});

type Data = Partial<BackupFile['data']>;

interface Case {
  name: string;
  here: Data;
  backup: Data;
  filed: string[];
  keptApart: number;
  // An older file's row moved to a new id has no sync id to be known by again.
  movesAgain?: true;
}

const mira = (personalNumber: string): Data => ({
  patients: [P(1, 'Mira', 'Hoti', personalNumber, { sync_id: 'mira' })],
  encounters: [E(1, 1, 'Mira Hoti', 'Mira: diabet', { sync_id: 'mira-e' })],
});
const lule = (personalNumber: string): Data => ({
  patients: [P(1, 'Lule', 'Berisha', personalNumber, { sync_id: 'lule' })],
  encounters: [E(1, 1, 'Lule Berisha', 'Lule: shtatzëni', { sync_id: 'lule-e' })],
});
const ana = P(1, 'Ana', 'Hoxha', 'J1', { sync_id: 'ana' });

const cases: Case[] = [
  ...[' ', '', '0'].map((number) => ({
    name: `a personal number ${JSON.stringify(number)} held here by another person`,
    here: mira(number),
    backup: lule(number),
    filed: ['encounter Lule: shtatzëni → apart, Lule Berisha', 'encounter Mira: diabet → Mira Hoti'],
    keptApart: 1,
  })),
  {
    name: 'a personal number held here by the same person, written in other case and spacing',
    here: { patients: [ana] },
    backup: {
      patients: [P(7, ' ana ', 'HOXHA ', 'J1', { sync_id: 'ana-elsewhere' })],
      encounters: [E(3, 7, 'Ana Hoxha', 'Ana: grip')],
    },
    filed: ['encounter Ana: grip → Ana Hoxha'],
    keptApart: 0,
  },
  {
    name: "a patient the table refuses, whose id is another patient's here",
    here: { patients: [ana] },
    backup: {
      patients: [P(1, null, 'Gashi', 'D4', { sync_id: 'dita' })],
      visits: [V(1, 1, 'Dita Gashi', { sync_id: 'dita-v' })],
      encounters: [E(1, 1, 'Dita Gashi', 'Dita: kontroll', { visit_id: 1, sync_id: 'dita-e' })],
    },
    filed: ['encounter Dita: kontroll → apart, Dita Gashi', 'visit Dita Gashi → apart, Dita Gashi'],
    keptApart: 2,
  },
  {
    name: 'ids up to the largest the page holds, two of them taken here',
    here: { patients: [ana, P(2, 'Besa', 'Krasniqi', 'K2', { sync_id: 'besa' })] },
    backup: {
      patients: [
        P(1, 'One', 'Një', 'O1', { sync_id: 'one' }),
        P(2, 'Two', 'Dy', 'T2', { sync_id: 'two' }),
        P(Number.MAX_SAFE_INTEGER, 'Top', 'Lart', 'M3', { sync_id: 'top' }),
      ],
      encounters: [E(1, 2, 'Two Dy', 'Two: grip', { sync_id: 'two-e' }), E(2, 1, 'One Një', 'One: kollë', { sync_id: 'one-e' })],
    },
    filed: ['encounter One: kollë → One Një', 'encounter Two: grip → Two Dy'],
    keptApart: 0,
  },
  {
    name: "records that come back from a computer that had them moved to other ids",
    here: {
      patients: [P(1, 'Besa', 'Krasniqi', 'K2', { sync_id: 'besa' })],
      encounters: [E(1, 1, 'Besa Krasniqi', 'Besa: depresion', { sync_id: 'besa-e' })],
    },
    backup: {
      patients: [P(1, 'Ana', 'Hoxha', 'J1', { sync_id: 'ana' }), P(2, 'Besa', 'Krasniqi', 'K2', { sync_id: 'besa' })],
      encounters: [
        E(1, 1, 'Ana Hoxha', 'Ana: grip', { sync_id: 'ana-e' }),
        E(2, 2, 'Besa Krasniqi', 'Besa: depresion', { sync_id: 'besa-e' }),
      ],
    },
    filed: ['encounter Ana: grip → Ana Hoxha', 'encounter Besa: depresion → Besa Krasniqi'],
    keptApart: 0,
  },
  ...[{ sync_id: 'drita-e' }, {}].map((more) => ({
    name: `an unlinked encounter at the id and second of an unlinked one here${'sync_id' in more ? '' : ', from an older file'}`,
    here: { encounters: [E(1, null, 'Ardit Kola', 'Ardit: kollë', { sync_id: 'ardit-e' })] },
    backup: { encounters: [E(1, null, 'Drita Leka', 'Drita: temperaturë', more)] },
    filed: ['encounter Ardit: kollë → apart, Ardit Kola', 'encounter Drita: temperaturë → apart, Drita Leka'],
    keptApart: 0,
    ...('sync_id' in more ? {} : { movesAgain: true as const }),
  })),
];

describe('a backup whose records meet records here', () => {
  it.each(cases)('$name: each record with its own person, once', async ({ here, backup, filed, keptApart, movesAgain }) => {
    await insertRows(loaded, here);
    expect(await loaded.service.importAllData(backupOf(backup))).toEqual({ cancelled: false, keptApart });
    expect(await filing(loaded)).toEqual(filed);
    const ids = await loaded.sql.select<{ id: number }>('SELECT id FROM patients UNION ALL SELECT id FROM encounters');
    for (const { id } of ids) expect(Number.isSafeInteger(id), String(id)).toBe(true);

    if (!movesAgain) {
      const before = await counts(loaded);
      expect(await loaded.service.importAllData(backupOf(backup))).toEqual({ cancelled: false, keptApart });
      expect(await counts(loaded)).toEqual(before);
      expect(await filing(loaded)).toEqual(filed);
    }
    await practiceGoesOn(loaded);
  });
});

describe('a backup with ids the page cannot hold or tell apart', () => {
  const refused: { name: string; backup: Data; reason: RegExp }[] = [
    {
      name: 'an id past the largest the page holds exactly',
      backup: { patients: [P(1, 'Ana', 'Hoxha', 'J1'), P(2 ** 53, 'Besa', 'Krasniqi', 'K2')] },
      reason: /patients row 2 has id 9007199254740992/,
    },
    {
      name: "an id as text at the top of SQLite's range",
      backup: { patients: [P('9223372036854775807', 'Ana', 'Hoxha', 'J1')] },
      reason: /patients row 1 has id "9223372036854775807"/,
    },
    {
      name: 'an id as text beside a visit naming it as a number',
      backup: { patients: [P('1', 'Ana', 'Hoxha', 'J1')], visits: [V(1, 1, 'Ana Hoxha')] },
      reason: /patients row 1 has id "1"/,
    },
    {
      name: 'two patients under one id',
      backup: { patients: [P(10, 'Ana', 'Hoxha', 'J1'), P(10, 'Besa', 'Krasniqi', 'K2')] },
      reason: /patients row 2 repeats the id 10/,
    },
    {
      name: 'a visit naming a patient by a fraction',
      backup: { patients: [P(1, 'Ana', 'Hoxha', 'J1')], visits: [V(1, 1.5, 'Ana Hoxha')] },
      reason: /visits row 1 has patient_id 1.5/,
    },
    {
      name: 'an encounter naming visit 0',
      backup: { encounters: [E(1, null, 'Ana Hoxha', 'Ana: grip', { visit_id: 0 })] },
      reason: /encounters row 1 has visit_id 0/,
    },
    {
      name: 'two encounters under one sync id',
      backup: {
        encounters: [E(1, null, 'Ana Hoxha', 'Ana: grip', { sync_id: 's' }), E(2, null, 'Besa', 'Besa: grip', { sync_id: 's' })],
      },
      reason: /encounters row 2 repeats the sync id s/,
    },
  ];

  it.each(refused)('$name: refused before its first row', async ({ backup, reason }) => {
    await insertRows(loaded, { patients: [ana] });
    const before = await counts(loaded);
    await expect(loaded.service.importAllData(backupOf(backup))).rejects.toThrow(reason);
    expect(await counts(loaded)).toEqual(before);
    await practiceGoesOn(loaded);
  });
});

describe("a practice whose patients' table has given SQLite's last id", () => {
  it('registers again, and an import moves a taken id below it', async () => {
    await insertRows(loaded, { patients: [ana] });
    await loaded.sql.execute("UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'patients'");
    await practiceGoesOn(loaded);
    const backup = backupOf({ patients: [P(1, 'Besa', 'Krasniqi', 'K2')], encounters: [E(1, 1, 'Besa Krasniqi', 'Besa: grip')] });
    expect(await loaded.service.importAllData(backup)).toEqual({ cancelled: false, keptApart: 0 });
    expect(await filing(loaded)).toEqual(['encounter Besa: grip → Besa Krasniqi']);
  });
});

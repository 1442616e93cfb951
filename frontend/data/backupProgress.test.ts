import { beforeEach, describe, expect, it, vi } from 'vitest';
import { backupOf, tableRows } from './testing/backupRecords';
import { useServiceOnHost } from './testing/service';
import type { ImportProgress } from './types';

// The import's progress over a backup of 12,345 encounters, in a file of its own: it runs for a
// while, beside the other files.
vi.mock('../bridge/invoke', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../bridge/invoke')>();
  return { ...actual, invoke: vi.fn(actual.invoke) };
});

const loaded = useServiceOnHost();


describe('progress', () => {
  beforeEach(() => loaded.service.clearAllData());

  it('reports after every interval of max(50, n/100) rows and after the last, table by table', async () => {
    const patients = Array.from({ length: 10 }, (_, i) => ({
      id: i + 1, first_name: 'P', last_name: 'L', personal_number: `N${i}`, date_of_birth: '1990-01-01', gender: 'male', phone: '06', city: 'Fier',
    }));
    // Rows without their required members are processed and skipped, which keeps this import quick.
    const backup = backupOf({ patients, visits: Array(120).fill({}), encounters: Array(12_345).fill({}) });
    const progress: ImportProgress[] = [];
    await loaded.service.importAllData(backup, { cancelled: false }, (p) => progress.push({ ...p }));

    const totals = { totalPatients: 10, totalVisits: 120, totalEncounters: 12_345 };
    const encounterSteps = [...Array.from({ length: 100 }, (_, i) => 123 * (i + 1)), 12_345];
    expect(progress).toEqual([
      { patients: 10, visits: 0, encounters: 0, ...totals },
      ...[50, 100, 120].map((visits) => ({ patients: 10, visits, encounters: 0, ...totals })),
      ...encounterSteps.map((encounters) => ({ patients: 10, visits: 120, encounters, ...totals })),
    ]);
    expect(await tableRows(loaded, 'patients')).toHaveLength(10);
  }, 180_000);
});

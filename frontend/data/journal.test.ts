import { truncate } from 'node:fs/promises';
import { join } from 'node:path';
import { expect, it, vi } from 'vitest';
import { useServiceOnHost } from './testing/service';

vi.mock('../bridge/invoke', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../bridge/invoke')>();
  return { ...actual, invoke: vi.fn(actual.invoke) };
});

const loaded = useServiceOnHost();

it('tells the page once that another program cut the journal short, and fails every later call', async () => {
  const told = vi.fn();
  const stopListening = loaded.service.onJournalChanged(told);
  await loaded.service.setSetting('clinic_name', 'Klinika Drita');
  await truncate(join(loaded.dataDir, 'patients.db-wal'), 0);
  const changed = /^the database journal was changed by another program/;
  await expect(loaded.service.setSetting('city', 'Fier')).rejects.toMatch(changed);
  await expect(loaded.service.getAllSettings()).rejects.toMatch(changed);
  expect(told).toHaveBeenCalledTimes(1);
  stopListening();
});

import { useCallback, useState } from 'react';
import { getEncountersCount, getEncountersPage, type EncounterListItem } from '../data';
import { useLatestLoad } from '../shared/latestLoad';

export const PAGE_SIZE = 20;

export interface PastVisitsPage {
  rows: EncounterListItem[];
  count: number;
  page: number;
  loading: boolean;
  searching: boolean;
  // A search keeps the list shown while it runs; a page step shows the loading text instead.
  load(page: number, search: string, asSearch: boolean): Promise<void>;
}

export function usePastVisitsPage(): PastVisitsPage {
  const latest = useLatestLoad();
  const [rows, setRows] = useState<EncounterListItem[]>([]);
  const [count, setCount] = useState(0);
  const [page, setPage] = useState(0);
  const [loading, setLoading] = useState(true);
  const [searching, setSearching] = useState(false);

  const load = useCallback(
    async (wanted: number, search: string, asSearch: boolean) => {
      const isLatest = latest.begin();
      if (asSearch) setSearching(true);
      else setLoading(true);
      try {
        const [total, found] = await Promise.all([
          getEncountersCount(search),
          getEncountersPage(wanted, PAGE_SIZE, search),
        ]);
        if (!isLatest()) return;
        setCount(total);
        setRows(found);
        setPage(wanted);
      } catch (failure) {
        console.error('Failed to load encounters:', failure);
      } finally {
        if (isLatest()) {
          setLoading(false);
          setSearching(false);
        }
      }
    },
    [latest],
  );

  return { rows, count, page, loading, searching, load };
}

import { useCallback, useRef, useState } from 'react';
import { useLatestLoad } from './latestLoad';

// The count of what a search finds and one page of it, read together.
export type ReadSearchedPage<Row> = (page: number, search: string) => Promise<[number, Row[]]>;

export interface SearchedPages<Row> {
  rows: Row[];
  count: number;
  page: number;
  loading: boolean;
  searching: boolean;
  // A search keeps the list shown while it runs; a page step shows the loading state instead.
  load(page: number, search: string, asSearch: boolean): Promise<void>;
}

// A searchable list read a page at a time: the load started last wins, and `onFailure` hears only
// its failure. `load` stays the same function for the life of the list.
export function useSearchedPages<Row>(
  read: ReadSearchedPage<Row>,
  onFailure: (failure: unknown) => void,
): SearchedPages<Row> {
  const latest = useLatestLoad();
  const current = useRef({ read, onFailure });
  current.current = { read, onFailure };
  const [rows, setRows] = useState<Row[]>([]);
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
        const [total, found] = await current.current.read(wanted, search);
        if (!isLatest()) return;
        setCount(total);
        setRows(found);
        setPage(wanted);
      } catch (failure) {
        if (isLatest()) current.current.onFailure(failure);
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

import { useCallback, useRef, useState } from 'react';
import { getUpcomingVisits, getUpcomingVisitsCount, type Visit } from '../data';
import { useLatestLoad } from '../shared/latestLoad';

export const UPCOMING_PAGE_SIZE = 20;

export interface UpcomingVisits {
  rows: Visit[];
  count: number;
  loading: boolean;
}

// The upcoming visits, a page at a time. The count is read with the first page only. A load that a
// later one has overtaken is dropped, so a late page is never appended to a fresh list, and only
// the last load clears the loading flag.
export function useUpcomingVisits() {
  const [state, setState] = useState<UpcomingVisits>({ rows: [], count: 0, loading: false });
  const nextOffset = useRef(0);
  const latest = useLatestLoad();

  const loadUpcomingVisits = useCallback(
    async (offset: number, append: boolean) => {
      const isLatest = latest.begin();
      setState((held) => ({ ...held, loading: true }));
      try {
        const [page, count] = await Promise.all([
          getUpcomingVisits(offset, UPCOMING_PAGE_SIZE),
          offset === 0 ? getUpcomingVisitsCount() : null,
        ]);
        if (!isLatest()) return;
        nextOffset.current = offset + page.length;
        setState((held) => ({
          rows: append ? [...held.rows, ...page] : page,
          count: count ?? held.count,
          loading: false,
        }));
      } catch (failure) {
        console.error('Failed to load the upcoming visits:', failure);
        if (isLatest()) setState((held) => ({ ...held, loading: false }));
      }
    },
    [latest],
  );

  const loadNextPage = useCallback(() => loadUpcomingVisits(nextOffset.current, true), [loadUpcomingVisits]);

  return { ...state, loadUpcomingVisits, loadNextPage };
}

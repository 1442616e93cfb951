import { useCallback, useState } from 'react';
import { getWeekVisits, type Visit } from '../data';
import { useLatestLoad } from '../shared/latestLoad';
import { addDays, toDateKey } from './calendarTime';

// The visits of the shown week. A load that a later one has overtaken (a quick week step, a reload
// after a booking) is dropped; a failing load leaves the visits as they were.
export function useWeekVisits() {
  const [visits, setVisits] = useState<Visit[]>([]);
  const latest = useLatestLoad();

  const loadWeekVisits = useCallback(
    async (monday: Date) => {
      const isLatest = latest.begin();
      try {
        const answer = await getWeekVisits(toDateKey(monday), toDateKey(addDays(monday, 7)));
        if (isLatest()) setVisits(answer);
      } catch (failure) {
        console.error('Failed to load the week visits:', failure);
      }
    },
    [latest],
  );

  return { visits, loadWeekVisits };
}

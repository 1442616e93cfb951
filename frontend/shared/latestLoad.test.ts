import { expect, it } from 'vitest';
import { createLatestLoad } from './latestLoad';

it('only the load begun last is current', () => {
  const loads = createLatestLoad();
  const first = loads.begin();
  const second = loads.begin();
  expect([first(), second()]).toEqual([false, true]);
  const third = loads.begin();
  expect([second(), third()]).toEqual([false, true]);
});

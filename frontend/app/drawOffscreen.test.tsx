// @vitest-environment jsdom
import { useEffect, useState } from 'react';
import { expect, it } from 'vitest';
import { drawOffscreen } from './drawOffscreen';

it('draws the tree outside the page until its data is drawn, then takes it down', async () => {
  const seen: string[] = [];
  function Loading() {
    const [rows, setRows] = useState<string | null>(null);
    useEffect(() => {
      seen.push('mounted');
      const timer = setTimeout(() => setRows('rows'), 30);
      return () => {
        clearTimeout(timer);
        seen.push('unmounted');
      };
    }, []);
    if (rows !== null) seen.push(`drawn ${rows}`);
    return <p>{rows ?? 'loading'}</p>;
  }
  const before = document.body.innerHTML;
  const drawn = drawOffscreen(<Loading />);
  expect(seen).toEqual(['mounted']);
  expect(document.body.innerHTML).toBe(before);
  await drawn;
  expect(seen).toEqual(['mounted', 'drawn rows', 'unmounted']);
});

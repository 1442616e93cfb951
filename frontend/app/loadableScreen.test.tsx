// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { Suspense, useState } from 'react';
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, expect, it } from 'vitest';
import { loadableScreen } from './loadableScreen';

afterEach(cleanup);

function Counter({ label }: { label: string }) {
  const [count] = useState(0);
  return <p>{`${label} ${count}`}</p>;
}

// A screen whose module arrives when the test says so.
function heldBack() {
  let arrive = () => {};
  const module = new Promise<typeof Counter>((resolve) => (arrive = () => resolve(Counter)));
  return { loadable: loadableScreen(() => module), arrive: () => act(async () => arrive()) };
}

it('waits for the module the first time, and draws at once from it after', async () => {
  const { loadable, arrive } = heldBack();
  render(<Suspense fallback="loading">{<loadable.Component label="first" />}</Suspense>);
  expect(screen.getByText('loading')).toBeInTheDocument();
  expect(loadable.loaded()).toBe(false);
  await arrive();
  expect(await screen.findByText('first 0')).toBeInTheDocument();
  expect(loadable.loaded()).toBe(true);

  cleanup();
  render(<Suspense fallback="loading">{<loadable.Component label="again" />}</Suspense>);
  expect(screen.getByText('again 0')).toBeInTheDocument();
});

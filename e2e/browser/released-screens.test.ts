// A screen that is left is let go: after the collector has run, going to the New Visit form and
// back to Home many times leaves the page with no more DOM nodes, event listeners or script heap
// than a few rounds did. A listener, timer or module-level table that kept the form would keep its
// whole tree, over a thousand nodes and the components' state, each round.
import type { CDPSession } from 'playwright-core';
import { beforeAll, describe, expect, it } from 'vitest';
import { sqTranslation } from '../../frontend/i18n/sq';
import { useAppInBrowser } from './browser';
import { restart } from './patientScreens';

const app = useAppInBrowser();
const page = () => app.browser.page;
const texts = sqTranslation;

let devTools: CDPSession;
beforeAll(async () => {
  await restart(page());
  devTools = await page().context().newCDPSession(page());
});

async function retained() {
  // Twice: what one collection frees can hold the last references of what the next one frees.
  await devTools.send('HeapProfiler.collectGarbage');
  await devTools.send('HeapProfiler.collectGarbage');
  const { nodes, jsEventListeners } = await devTools.send('Memory.getDOMCounters');
  const { usedSize } = await devTools.send('Runtime.getHeapUsage');
  return { nodes, jsEventListeners, heapKiB: usedSize / 1024 };
}

const placeholder = (text: string) => page().getByPlaceholder(text, { exact: true });
const form = texts.encounter;

// Each way of leaving the form: as it opened, and with what makes it ask before the window closes,
// wait for a phone match, and list drug suggestions.
const visits: [string, () => Promise<void>][] = [
  ['left as it opened', async () => {}],
  [
    'left with work in it',
    async () => {
      await placeholder(form.fields.namePlaceholder).fill('Arbër Hoxha');
      await placeholder(form.fields.phonePlaceholder).fill('044123456');
      await placeholder(form.soap.subjectivePlaceholder).fill('Kollë e thatë prej tri ditësh.');
      await placeholder(form.prescriptions.drugPlaceholder).fill('Par');
    },
  ],
];

describe('the New Visit form, left for Home again and again', () => {
  const round = async (work: () => Promise<void>) => {
    await page().getByText(texts.home.newVisit.title, { exact: true }).click();
    await placeholder(form.fields.namePlaceholder).waitFor();
    await work();
    await page().getByRole('button', { name: texts.nav.home, exact: true }).click();
    await page().getByText(texts.home.title, { exact: true }).waitFor();
  };

  it.each(visits)('%s, keeps nothing of it', async (_name, work) => {
    for (let i = 0; i < 10; i++) await round(work);
    const before = await retained();
    for (let i = 0; i < 30; i++) await round(work);
    const after = await retained();
    expect(after.nodes - before.nodes).toBeLessThan(100);
    expect(after.jsEventListeners - before.jsEventListeners).toBeLessThan(10);
    // Compiled code still grows a little while the rounds warm up.
    expect(after.heapKiB - before.heapKiB).toBeLessThan(1024);
  });
});

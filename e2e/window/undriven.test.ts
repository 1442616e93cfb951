// Only the automation build started with --automation accepts a WebDriver session.
import { join } from 'node:path';
import { expect, it } from 'vitest';
import { shellBuild, startDriver } from './window';

it.each([
  ['the application', 'dorvel'],
  ['the automation build started without --automation', 'dorvel-automation'],
])('%s refuses a WebDriver session', async (_, executable) => {
  const driver = await startDriver(`undriven-${executable}`);
  try {
    await expect(driver.newSession(join(shellBuild, executable), [])).rejects.toThrow(/session not created/);
  } finally {
    await driver.stop();
  }
});

// Past visits in the real window, which has no save picker: "Export CSV", then "Download", puts the
// file in the user's download folder with the exact bytes.
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { modeOf } from './modes';
import { startWindow, type WindowRun } from './window';
import { waitFor } from './wait';

let app: WindowRun;

beforeAll(async () => {
  app = await startWindow('past-visits');
});

afterAll(async () => {
  await app?.driver.stop();
});

const oneButton = (text: string) =>
  waitFor(`the button "${text}"`, async () => {
    const found = await app.session.findElements(`//button[normalize-space(.) = '${text}' and not(@disabled)]`);
    return found.length === 1 && found[0];
  });

it('downloads visits-all.csv into ~/Downloads with the exact bytes', async () => {
  await app.session.executeAsync(`
    const { data, sql } = window.__dorvel;
    await data.initDatabase();
    const db = 'sqlite:patients.db';
    const insert = 'INSERT INTO encounters (patient_name, phone, subjective, plan, prescriptions, created_at)' +
      ' VALUES ($1, $2, $3, $4, $5, $6)';
    await sql.execute(db, insert, ['Besnik Hoxha', '049333444', null, null, null, '2025-02-10 16:05:00']);
    await sql.execute(db, insert, ['Ana "Ani" Berisha', '044111222', 'Kollë\\nprej dy ditësh', 'Pushim',
      JSON.stringify([{ drug: 'Ibuprofen', dose: '400mg', instructions: 'pas ngrënies' }]), '2025-03-07 00:30:00']);`);
  const [card] = await waitFor('the Past Visits card', async () => {
    const found = await app.session.findElements("//*[normalize-space(text()) = 'Vizita të Kaluara']");
    return found.length === 1 && found;
  });
  await app.session.click(card);
  await app.session.click(await oneButton('Export CSV'));
  await app.session.click(await oneButton('Download'));

  const saved = join(app.driver.home, 'Downloads', 'visits-all.csv');
  const bytes = await waitFor('visits-all.csv in the download folder', () => readFile(saved).catch(() => undefined));
  await app.screenshot('past-visits-exported');
  expect(await modeOf(saved)).toBe('600');
  expect(await modeOf(join(app.driver.home, 'Downloads'))).toBe('700');
  expect(bytes).toEqual(
    Buffer.from(
      '"Date & Time","Patient","Phone","Subjective","Objective","Assessment","Plan","Prescriptions"\n' +
        '"07/03/2025 00:30","Ana ""Ani"" Berisha","044111222","Kollë\nprej dy ditësh","","","Pushim",' +
        '"Ibuprofen 400mg pas ngrënies"\n' +
        '"10/02/2025 16:05","Besnik Hoxha","049333444","","","","",""',
      'utf8',
    ),
  );
});

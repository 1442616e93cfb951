// Encounters in the real window: one started from a booked visit's details and saved, "Download PDF"
// into ~/Downloads, and "Print", which writes the page into this account's own folder in $TMPDIR
// and asks the desktop to open its file:// URL. The desktop's default application for HTML files is a recorder registered in the
// run's own XDG folders.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { addDays, startOfWeek, toDateKey } from '../../frontend/schedule/calendarTime';
import { ELEMENT_KEY } from './webdriver';
import { modeOf, ownTempDir } from './modes';
import { startWindow, type WindowRun } from './window';
import { openedPath, registerRecorder } from './recorder';
import { onlyElement, waitFor } from './wait';

const run = promisify(execFile);
let app: WindowRun;
let openedLog: string;

beforeAll(async () => {
  app = await startWindow('encounters', async (driver) => {
    openedLog = await registerRecorder(driver, 'text/html');
  });
});

afterAll(async () => {
  await app?.driver.stop();
});

const one = (what: string, xpath: string) => onlyElement(app.session, what, xpath);
const button = (text: string) => one(`the button "${text}"`, `//button[normalize-space(.) = '${text}' and not(@disabled)]`);
const byPlaceholder = (text: string) => one(`the field "${text}"`, `//*[@placeholder = '${text}']`);

const stem = () => `visit-Arbër-Hoxha-${new Date().toISOString().slice(0, 10)}`;

// Next Wednesday at 10:00: never past, and brought into view before a click, as the grid opens
// scrolled to whatever the time of day is.
const day = toDateKey(addDays(startOfWeek(new Date()), 9));
const time = '10:00';
const slotPath = `//*[@data-slot = '${day} ${time}']`;
const dialogPath = "//*[@role = 'dialog']";

it('books a visit, starts its encounter from the visit details, and saving completes the visit', async () => {
  await app.session.click(await one('the schedule card', "//*[normalize-space(text()) = 'Orari']"));
  await app.session.click(await one('the next-week button', "//button[@aria-label = 'Java tjetër']"));
  const slot = await one(`the slot ${day} ${time}`, slotPath);
  await app.session.scrollIntoView(slot);
  await app.session.click(slot);
  await app.session.sendKeys(await one('the name field', `${dialogPath}//input[@placeholder = 'Emri i plotë']`), 'Arbër Hoxha');
  await app.session.sendKeys(await one('the phone field', `${dialogPath}//input[@type = 'tel']`), '044123456');
  await app.session.click(await one('the booking button', `${dialogPath}//button[@type = 'submit']`));
  await waitFor('the dialog to close', async () => (await app.session.findElements(dialogPath)).length === 0);
  await app.session.click(await one('the visit chip', `${slotPath}//button`));
  await app.session.click(await one('the new-encounter button', `${dialogPath}//button[normalize-space(.) = 'Vizitë e Re']`));

  const name = await byPlaceholder('Emri i plotë');
  expect(await app.session.execute('return arguments[0].value', [{ [ELEMENT_KEY]: name }])).toBe('Arbër Hoxha');
  await app.session.sendKeys(await byPlaceholder('°C'), '36.6');
  await app.session.sendKeys(await byPlaceholder('Ankesa kryesore, historia e sëmundjes aktuale...'), 'Kollë');
  const drug = await byPlaceholder('Kërko ose shkruani emrin e barit...');
  await app.session.sendKeys(drug, 'para');
  await one('the suggestion', "//*[@role = 'option' and normalize-space(.) = 'Paracetamol']");
  await app.session.sendKeys(drug, '\uE004');
  await app.session.sendKeys(await byPlaceholder('p.sh. 500mg'), '500mg\uE007');
  await app.session.click(await button('Përfundo Vizitën'));
  await one('the summary', "//*[normalize-space(text()) = 'Përmbledhje e Vizitës']");
  await one('the prescription', "//*[normalize-space(text()) = 'Paracetamol']");
  await app.screenshot('encounter-summary');
  const db = join(app.appConfigDir, 'patients.db');
  const query = 'SELECT v.status, e.patient_name, e.temperature, e.prescriptions FROM encounters e JOIN visits v ON v.id = e.visit_id';
  const { stdout } = await run('sqlite3', [db, query]);
  expect(stdout.trim()).toBe('completed|Arbër Hoxha|36.6|[{"drug":"Paracetamol","dose":"500mg"}]');
});

it('puts the PDF into ~/Downloads', async () => {
  await app.session.click(await button('Shkarko PDF'));
  const saved = join(app.driver.home, 'Downloads', `${stem()}.pdf`);
  // The file is there as soon as the download starts; it is whole once it ends with its trailer.
  const whole = async () => {
    const bytes = await readFile(saved).catch(() => undefined);
    return bytes?.subarray(-8).toString('latin1').includes('%%EOF') ? bytes : undefined;
  };
  const bytes = await waitFor('the whole PDF in the download folder', whole);
  expect(bytes.subarray(0, 5).toString('latin1')).toBe('%PDF-');
  expect(await modeOf(saved)).toBe('600');
  expect(await modeOf(join(app.driver.home, 'Downloads'))).toBe('700');
  const { stdout } = await run('pdftotext', [saved, '-']);
  expect(stdout).toContain('Paracetamol');
  // The font files come from the front end's embedded assets.
  const { stdout: fonts } = await run('pdffonts', [saved]);
  expect(fonts).toMatch(/\+LiberationSans +CID TrueType +Identity-H +yes/);
});

it("writes the print page into this account's own folder in $TMPDIR and asks the desktop to open its file URL", async () => {
  await app.session.click(await button('Printo'));
  // The page's name is the patient's: only this account may list the folder.
  const folder = ownTempDir(app.driver.tempDir);
  const page = join(folder, `${stem()}.html`);
  const opened = await waitFor('the recorder to be started', () => readFile(openedLog, 'utf8').catch(() => undefined));
  expect(openedPath(opened)).toBe(page);
  expect(await modeOf(folder)).toBe('700');
  expect(await modeOf(page)).toBe('600');
  const html = await readFile(page, 'utf8');
  expect(html.startsWith('<!DOCTYPE html><html><head><meta charset="utf-8"><title>Arbër Hoxha — Visit</title>')).toBe(true);
});

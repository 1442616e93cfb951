// Encounters in the real window: saving one, "Download PDF" into ~/Downloads, and "Print", which
// writes the page into $TMPDIR and asks the desktop to open its file:// URL. The desktop's default
// application for HTML files is a recorder registered in the run's own XDG folders.
import { execFile } from 'node:child_process';
import { chmod, mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startWindow, type Driver, type WindowRun } from './window';
import { waitFor } from './wait';

const run = promisify(execFile);
let app: WindowRun;
let openedLog: string;

// A desktop entry for text/html whose program appends the URL it is given to a file.
async function registerRecordingBrowser(driver: Driver): Promise<void> {
  openedLog = join(driver.home, 'opened.txt');
  const recorder = join(driver.home, 'record-open.sh');
  await writeFile(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openedLog}'\n`);
  await chmod(recorder, 0o755);
  const applications = join(driver.home, '.local/share/applications');
  await mkdir(applications, { recursive: true });
  await writeFile(
    join(applications, 'dorvel-test-recorder.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${recorder} %u\nMimeType=text/html;\nNoDisplay=true\n`,
  );
  await writeFile(
    join(driver.configHome, 'mimeapps.list'),
    '[Default Applications]\ntext/html=dorvel-test-recorder.desktop\n',
  );
}

beforeAll(async () => {
  app = await startWindow('encounters', registerRecordingBrowser);
});

afterAll(async () => {
  await app?.driver.stop();
});

const one = (what: string, xpath: string) =>
  waitFor(what, async () => {
    const found = await app.session.findElements(xpath);
    return found.length === 1 && found[0];
  });
const button = (text: string) => one(`the button "${text}"`, `//button[normalize-space(.) = '${text}' and not(@disabled)]`);
const byPlaceholder = (text: string) => one(`the field "${text}"`, `//*[@placeholder = '${text}']`);

const stem = () => `visit-Arbër-Hoxha-${new Date().toISOString().slice(0, 10)}`;

it('saves an encounter and shows its summary', async () => {
  await app.session.click(await one('the New Visit card', "//*[normalize-space(text()) = 'Vizitë e Re']"));
  await app.session.sendKeys(await byPlaceholder('Emri i plotë'), 'Arbër Hoxha');
  await app.session.sendKeys(await byPlaceholder('+383 XX XXX XXX'), '044123456');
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
  const rows = await app.session.executeAsync<unknown[]>(`
    return window.__dorvel.sql.select('sqlite:patients.db', 'SELECT patient_name, temperature, prescriptions FROM encounters');`);
  expect(rows).toEqual([
    { patient_name: 'Arbër Hoxha', temperature: 36.6, prescriptions: '[{"drug":"Paracetamol","dose":"500mg"}]' },
  ]);
});

it('puts the PDF into ~/Downloads', async () => {
  await app.session.click(await button('Shkarko PDF'));
  const saved = join(app.driver.home, 'Downloads', `${stem()}.pdf`);
  const bytes = await waitFor('the PDF in the download folder', () => readFile(saved).catch(() => undefined));
  expect(bytes.subarray(0, 5).toString('latin1')).toBe('%PDF-');
  const { stdout } = await run('pdftotext', [saved, '-']);
  expect(stdout).toContain('Paracetamol');
});

it('writes the print page into $TMPDIR and asks the desktop to open its file URL', async () => {
  await app.session.click(await button('Printo'));
  const page = join(app.driver.tempDir, `${stem()}.html`);
  const opened = await waitFor('the recorder to be started', () => readFile(openedLog, 'utf8').catch(() => undefined));
  // The desktop hands a local file:// URL to the application as the file's path.
  const target = opened.trim();
  expect(target.startsWith('file://') ? decodeURIComponent(new URL(target).pathname) : target).toBe(page);
  const html = await readFile(page, 'utf8');
  expect(html.startsWith('<!DOCTYPE html><html><head><meta charset="utf-8"><title>Arbër Hoxha — Visit</title>')).toBe(true);
});

// A desktop entry, in a run's own XDG folders, that is the default application for a MIME type
// and appends each URL or path it is given to a log file.
import { chmod, mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import type { Driver } from './window';

// Answers the log file's path.
export async function registerRecorder(driver: Pick<Driver, 'home' | 'configHome'>, mimeType: string): Promise<string> {
  const log = join(driver.home, 'opened.txt');
  const recorder = join(driver.home, 'record-open.sh');
  await writeFile(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  await chmod(recorder, 0o755);
  const applications = join(driver.home, '.local/share/applications');
  await mkdir(applications, { recursive: true });
  await writeFile(
    join(applications, 'dorvel-test-recorder.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${recorder} %u\nMimeType=${mimeType};\nNoDisplay=true\n`,
  );
  await writeFile(join(driver.configHome, 'mimeapps.list'), `[Default Applications]\n${mimeType}=dorvel-test-recorder.desktop\n`);
  return log;
}

// The desktop hands a local file:// URL to the application as the file's path.
export function openedPath(opened: string): string {
  const target = opened.trim();
  return target.startsWith('file://') ? decodeURIComponent(new URL(target).pathname) : target;
}

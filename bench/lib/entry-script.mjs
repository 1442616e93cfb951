// The size of the entry script that the built front end's page links, beside every script of the
// build (the lazily loaded chunks and the document worker's too).
import { readFile, readdir, stat } from 'node:fs/promises';
import { join } from 'node:path';

const KIB = 1024;

export async function entryScriptSizes(dist) {
  const page = await readFile(join(dist, 'index.html'), 'utf8');
  const linked = page.match(/<script type="module"[^>]*\ssrc="\/([^"]+\.js)"/);
  if (!linked) throw new Error(`no module script in ${dist}/index.html`);
  const scripts = (await readdir(join(dist, 'assets'))).filter((name) => name.endsWith('.js'));
  const sizes = await Promise.all(scripts.map(async (name) => (await stat(join(dist, 'assets', name))).size));
  return {
    entry: linked[1],
    entryKib: (await stat(join(dist, linked[1]))).size / KIB,
    allScriptsKib: sizes.reduce((sum, size) => sum + size, 0) / KIB,
  };
}

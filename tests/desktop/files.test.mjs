// Files leaving and entering the program through the desktop's own dialogs: every download asks
// where to go (in the page's language, from the downloads folder, asking before it replaces a
// file) and lands whole or not at all; the file input's dialog hands the chosen file to the page.
// A page script of the test host starts the downloads and reads the files: F8 saves a text of a
// few megabytes whose object URL the page lets go of a second after the click, while the dialog is
// still open; F9 opens the file input for ".json" files and saves back what it read.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { Desktop, exitOf, root, sleep, waitUntil } from './desktop.mjs';

// The program's shell and page with test-only arguments: here, the page script below.
const testHostPath = process.env.TEST_HOST ?? path.join(root, 'build/tests/testhost/tavoro-pennaro-testhost');
const suggestedName = 'pennaro-2026-12-14.csv';
const pageScript = `
let saved = 0;
function save(name, blob, revokeAfter) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), revokeAfter);
}
addEventListener('keydown', (event) => {
  if (event.key === 'F8') {
    saved += 1;
    const text = ${String(pageText)};
    save(${JSON.stringify(suggestedName)}, new Blob([text(saved)], { type: 'text/csv;charset=utf-8' }), 1000);
  } else if (event.key === 'F9') {
    const input = document.getElementById('file');
    input.accept = '.json';
    input.onchange = () => save('echo-' + input.files[0].name, input.files[0], 30000);
    input.click();
  }
});`;

/** The text the page saves the n-th time: a byte-order mark, CRLF, accents, and bulk. */
function pageText(n) {
  return '\uFEFF"n","amount"\r\n"' + n + '","2.50 €"\r\n"' + 'ñ'.repeat(1536 * 1024) + '"';
}

const bytesOf = (n) => Buffer.from(pageText(n), 'utf8');

let desktop;
let work;

before(async () => {
  desktop = await Desktop.start();
  work = path.join(desktop.home, 'work');
  await fs.mkdir(work);
  await fs.mkdir(path.join(desktop.home, 'Descargas'));
  await fs.writeFile(path.join(desktop.env.XDG_CONFIG_HOME, 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Descargas"\n');
  await fs.writeFile(path.join(desktop.home, 'page-files.js'), pageScript);
});
after(async () => { await desktop?.stop(); });

async function startHost(language) {
  const host = desktop.startProgram([`--language=${language}`, `--init-script=${path.join(desktop.home, 'page-files.js')}`],
    { program: testHostPath, cwd: work });
  const main = await desktop.windowOf(host);
  await desktop.waitForPage(main);
  return { host, main };
}

async function closeHost({ host, main }) {
  await desktop.closeWindow(main);
  assert.equal((await exitOf(host)).code, 0);
}

/** Every file and folder below the home folder, apart from the web view's own data and cache. */
async function filesAnywhere() {
  const entries = await fs.readdir(desktop.home, { recursive: true });
  const own = ['data', 'cache', 'runtime'].map((folder) => folder + path.sep);
  return entries.filter((entry) => !own.some((prefix) => entry === prefix.slice(0, -1) || entry.startsWith(prefix))).sort();
}

const readFile = (file) => fs.readFile(file).catch(() => null);

/** Waits for a visible window of the program that has no title: GTK's question before replacing. */
const question = (host) => waitUntil(async () => (await desktop.windowsOf(host)).find((window) => window.title === ''),
  'the question before replacing the file');

async function gone(host, title) {
  await waitUntil(async () => !(await desktop.windowsOf(host)).some((window) => window.title === title), `${title} to close`);
}

test('downloads ask where to go and are written whole or not at all', async (t) => {
  const session = await startHost('es-ES');
  const { host, main } = session;
  const saveDialog = () => desktop.windowNamed(host, '^Guardar archivo$');
  const inDownloads = path.join(desktop.home, 'Descargas', suggestedName);

  await t.test('the save dialog starts in the downloads folder with the page\'s name, and writes exactly the page\'s bytes', async () => {
    const clicked = Date.now();
    await desktop.key(main, 'F8');
    const dialog = await saveDialog();
    // The page has let go of the object URL by the time the user answers.
    await sleep(Math.max(0, clicked + 1500 - Date.now()));
    await desktop.key(dialog, 'Return');
    const written = await waitUntil(() => readFile(inDownloads), 'the saved file');
    assert.ok(written.equals(bytesOf(1)), `the file holds the page's ${bytesOf(1).length} bytes, not ${written.length}`);
    assert.deepEqual(await fs.readdir(path.dirname(inDownloads)), [suggestedName], 'no temporary file is left beside it');
  });

  await t.test('an existing file is replaced only once the user agrees to the question', async () => {
    await desktop.key(main, 'F8');
    let dialog = await saveDialog();
    await desktop.key(dialog, 'Return');
    let asked = await question(host);
    assert.ok((await readFile(inDownloads)).equals(bytesOf(1)), 'the file is untouched while the question is open');
    // Cancel the question, then the dialog: the old file stays as it was.
    await desktop.key(asked.id, 'Escape');
    await desktop.key(dialog, 'Escape');
    await gone(host, 'Guardar archivo');
    await sleep(1000);
    assert.ok((await readFile(inDownloads)).equals(bytesOf(1)), 'declining keeps the old file');

    await desktop.key(main, 'F8');
    dialog = await saveDialog();
    await desktop.key(dialog, 'Return');
    asked = await question(host);
    await desktop.key(asked.id, 'Return');  // "Replace" has the focus
    await waitUntil(async () => (await readFile(inDownloads))?.equals(bytesOf(3)), 'the replaced file');
    assert.deepEqual(await fs.readdir(path.dirname(inDownloads)), [suggestedName]);
  });

  await t.test('cancel writes nothing anywhere', async () => {
    const before = await filesAnywhere();
    await desktop.key(main, 'F8');
    const dialog = await saveDialog();
    await desktop.key(dialog, 'Escape');
    await gone(host, 'Guardar archivo');
    await sleep(1500);
    assert.deepEqual(await filesAnywhere(), before);
    assert.deepEqual(await fs.readdir(work), []);
  });

  await t.test('a typed path in another folder receives the file', async () => {
    const target = path.join(work, 'movimientos.csv');
    await desktop.key(main, 'F8');
    const dialog = await saveDialog();
    await desktop.key(dialog, 'ctrl+a');
    await desktop.type(dialog, target);
    await desktop.key(dialog, 'Return');
    const written = await waitUntil(() => readFile(target), 'the saved file');
    assert.ok(written.equals(bytesOf(5)));
    assert.deepEqual(await fs.readdir(work), ['movimientos.csv']);
  });

  await t.test('a folder that takes no files is reported in the page\'s language and nothing is written', async () => {
    const before = await filesAnywhere();
    await desktop.key(main, 'F8');
    const dialog = await saveDialog();
    await desktop.key(dialog, 'ctrl+a');
    await desktop.type(dialog, '/proc/pennaro.csv');
    await desktop.key(dialog, 'Return');
    const report = await desktop.windowNamed(host, '^No se pudo guardar$');
    await desktop.key(report, 'Return');
    await gone(host, 'No se pudo guardar');
    assert.equal(await readFile('/proc/pennaro.csv'), null);
    assert.deepEqual(await filesAnywhere(), before);
  });

  await t.test('the open dialog hands the chosen file to the page; cancelling hands nothing', async () => {
    const chosen = path.join(work, 'copia.json');
    const content = Buffer.from('{\n  "version": 1,\n  "nota": "añadido €"\n}\n', 'utf8');
    await fs.writeFile(chosen, content);
    await desktop.key(main, 'F9');
    let open = await desktop.windowNamed(host, '^Abrir archivo$');
    await desktop.key(open, 'ctrl+l');
    await desktop.type(open, chosen);
    // The location entry completes what is typed; Return goes to it once it has caught up.
    await sleep(500);
    await desktop.key(open, 'Return');
    // The page saves back what it read.
    const dialog = await saveDialog();
    const echo = path.join(work, 'leido.json');
    await desktop.key(dialog, 'ctrl+a');
    await desktop.type(dialog, echo);
    await desktop.key(dialog, 'Return');
    assert.ok((await waitUntil(() => readFile(echo), 'the file read back')).equals(content));

    await desktop.key(main, 'F9');
    open = await desktop.windowNamed(host, '^Abrir archivo$');
    await desktop.key(open, 'Escape');
    await gone(host, 'Abrir archivo');
    await sleep(1500);
    assert.deepEqual((await desktop.windowsOf(host)).map((window) => window.title), ['Tavoro Pennaro'], 'the page got no file');
  });

  await closeHost(session);
});

test('the dialogs speak English when the page does', async () => {
  const session = await startHost('en-US');
  const { host, main } = session;
  await desktop.key(main, 'F8');
  const save = await desktop.windowNamed(host, '^Save File$');
  await desktop.key(save, 'Escape');
  await gone(host, 'Save File');
  await desktop.key(main, 'F9');
  const open = await desktop.windowNamed(host, '^Open File$');
  await desktop.key(open, 'Escape');
  await gone(host, 'Open File');
  await closeHost(session);
});

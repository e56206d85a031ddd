// The ledger's files through the real menus of the real program: a backup restored and a CSV file
// imported through the open dialog, the backup and the CSV export written through the save dialog
// with exactly the bytes the page made, Cancel writing nothing, an existing file replaced only
// after the question, and none of it reaching the browser.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { Desktop, exitOf, isDark, sleep, waitUntil } from './desktop.mjs';

// Points in the window's contents, for the English page as drawn at 1200 × 780.
const fileMenu = { x: 22, y: 12 };
const entries = { import: { x: 59, y: 76 }, export: { x: 59, y: 106 }, backup: { x: 59, y: 136 }, restore: { x: 59, y: 166 } };
// The empty ledger's welcome panel has a dark button here; the side bar marks the transactions
// view's entry at its left edge while the view is shown.
const createAccountButton = { x: 292, y: 180 };
const transactionsEntryEdge = { x: 1, y: 150 };

const ledger = {
  version: 1,
  settings: { lang: 'en', theme: 'auto', currency: 'EUR', region: 'auto', dateFormat: 'auto' },
  accounts: [
    { id: 'main', name: 'Main', kind: 'bank', initial: 100000 },
    { id: 'box', name: 'Caja "B"', kind: 'cash', initial: 0 },
  ],
  transactions: [
    { id: 't1', date: '2024-03-05', type: 'expense', description: 'Pan, leche y "huevos"', amount: 250, account: 'main',
      category: 'food', destination: '', notes: 'línea 1\r\nlínea 2' },
    { id: 't2', date: '2024-03-31', type: 'income', description: '=Nómina', amount: 150000, account: 'main',
      category: 'salary', destination: '', notes: '' },
    { id: 't3', date: '2024-04-01', type: 'transfer', description: 'Ahorro', amount: 5000, account: 'main',
      category: '', destination: 'box', notes: '' },
  ],
  budgets: [],
  goals: [],
  recurring: [],
  categories: [
    { id: 'salary', name: 'Nómina', en: 'Salary', type: 'income', color: '#159d88', symbol: 'categories' },
    { id: 'food', name: 'Alimentación', en: 'Groceries', type: 'expense', color: '#159d88', symbol: 'categories' },
  ],
};

// The export of that ledger in English, as the page writes it: byte-order mark, every cell quoted,
// the formula guard, CRLF between lines and none after the last.
const csvLines = [
  '"date","type","account","category","description","amount","destination","notes"',
  '"2024-03-05","expense","Main","Groceries","Pan, leche y ""huevos""","2.50","","línea 1\r\nlínea 2"',
  '"2024-03-31","income","Main","Salary","\'=Nómina","1500.00","",""',
  '"2024-04-01","transfer","Main","","Ahorro","50.00","Caja ""B""",""',
];
const imported = 'date,type,account,category,description,amount\n2024-04-02,expense,Main,Groceries,Fruta,3.20\n';
const importedLine = '"2024-04-02","expense","Main","Groceries","Fruta","3.20","",""';
const csvFile = (lines) => Buffer.from(`\ufeff${lines.join('\r\n')}`, 'utf8');

let desktop;
let work;
let downloads;
let opened;

before(async () => {
  desktop = await Desktop.start();
  opened = await desktop.installStandInBrowser();
  work = path.join(desktop.home, 'work');
  downloads = path.join(desktop.home, 'Downloads');
  await fs.mkdir(work);
  await fs.mkdir(downloads);
  await fs.writeFile(path.join(desktop.env.XDG_CONFIG_HOME, 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
});
after(async () => { await desktop?.stop(); });

function today() {
  const now = new Date();
  return [now.getFullYear(), now.getMonth() + 1, now.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
}

const readFile = (file) => fs.readFile(file).catch(() => null);

/** Every file and folder below the home folder, apart from the web view's own data and cache. */
async function filesAnywhere() {
  const entriesBelow = await fs.readdir(desktop.home, { recursive: true });
  const own = ['data', 'cache', 'runtime'];
  return entriesBelow.filter((entry) => !own.includes(entry.split(path.sep)[0])).sort();
}

test('files through the real menus and the desktop\'s dialogs', async (t) => {
  const program = desktop.startProgram([], { cwd: work });
  const windowId = await desktop.windowOf(program);
  await desktop.waitForPage(windowId);

  async function choose(entry) {
    await desktop.click(windowId, fileMenu.x, fileMenu.y);
    await sleep(400);
    await desktop.click(windowId, entries[entry].x, entries[entry].y);
  }
  const dialog = (title) => desktop.windowNamed(program, `^${title}$`);
  const closed = (title) => waitUntil(async () => !(await desktop.windowsOf(program)).some((window) => window.title === title),
    `${title} to close`);

  async function openThroughDialog(entry, file) {
    await choose(entry);
    const open = await dialog('Open File');
    await desktop.key(open, 'ctrl+l');
    await desktop.type(open, file);
    // The location entry completes what is typed; Return goes to it once it has caught up.
    await sleep(500);
    await desktop.key(open, 'Return');
    await closed('Open File');
  }

  /**
   * Answers the page's question (a confirm box, the program's dialog over the window) with OK, and
   * waits until the page shows the `outcome`: until then it is busy writing and takes no clicks.
   */
  async function agreeToPageQuestion(outcome, description) {
    const question = await desktop.questionOf(program, windowId);
    await desktop.key(question, 'Return');
    await desktop.windowGone(program, question);
    await waitUntil(outcome, description);
  }
  const light = async ({ x, y }) => !isDark(await desktop.windowPixel(windowId, x, y));

  async function saveThroughDialog(entry, typedPath, { keepOpen = 0 } = {}) {
    await choose(entry);
    const save = await dialog('Save File');
    await sleep(keepOpen);
    if (typedPath) {
      await desktop.key(save, 'ctrl+a');
      await desktop.type(save, typedPath);
    }
    await desktop.key(save, 'Return');
  }

  await t.test('a backup restored through the open dialog comes back byte for byte from the backup entry', async () => {
    const chosen = path.join(work, 'restore-me.json');
    await fs.writeFile(chosen, JSON.stringify(ledger, null, 2));
    await openThroughDialog('restore', chosen);
    await agreeToPageQuestion(() => light(createAccountButton), 'the restored ledger in place of the empty one');

    // No path typed: the page's name in the downloads folder.
    await saveThroughDialog('backup');
    const saved = path.join(downloads, `pennaro-backup-${today()}.json`);
    const written = await waitUntil(() => readFile(saved), 'the backup file');
    assert.equal(written.toString('utf8'), JSON.stringify(ledger, null, 2));
  });

  await t.test('the CSV export writes the page\'s bytes to the typed path, after the page has let go of them', async () => {
    const target = path.join(work, 'ledger.csv');
    // The page revokes the file's object URL 30 s after the click; the dialog stays open longer.
    await saveThroughDialog('export', target, { keepOpen: 31000 });
    const written = await waitUntil(() => readFile(target), 'the exported file');
    assert.ok(written.equals(csvFile(csvLines)), `got ${JSON.stringify(written.toString('utf8'))}`);
  });

  await t.test('cancelling the save dialog writes nothing anywhere', async () => {
    const before = await filesAnywhere();
    await choose('export');
    const save = await dialog('Save File');
    await desktop.key(save, 'Escape');
    await closed('Save File');
    await sleep(1500);
    assert.deepEqual(await filesAnywhere(), before);
  });

  await t.test('a CSV file imported through the open dialog joins the ledger; the next export replaces the file after the question', async () => {
    const chosen = path.join(work, 'new.csv');
    await fs.writeFile(chosen, imported);
    await openThroughDialog('import', chosen);
    await agreeToPageQuestion(() => light(transactionsEntryEdge), 'the transactions view of the import');

    const target = path.join(work, 'ledger.csv');
    await saveThroughDialog('export', target);
    const question = await waitUntil(async () => (await desktop.windowsOf(program)).find((window) => window.title === ''),
      'the question before replacing the file');
    assert.ok((await readFile(target)).equals(csvFile(csvLines)), 'the old file is whole while the question is open');
    await desktop.key(question.id, 'Return');  // "Replace" has the focus
    await closed('Save File');
    await waitUntil(async () => (await readFile(target)).equals(csvFile([...csvLines, importedLine])), 'the replaced file');
  });

  await t.test('the exports and backups opened nothing in the browser', async () => {
    assert.equal(await opened(), '');
    // Not for want of a browser: this desktop hands a blob: address to the stand-in.
    await desktop.tool('gio', ['open', 'blob:tavoro://localhost/probe']);
    assert.equal(await waitUntil(opened, 'the stand-in browser'), 'blob:tavoro://localhost/probe\n');
  });

  await desktop.closeWindow(windowId);
  assert.equal((await exitOf(program)).code, 0);
});

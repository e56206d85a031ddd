// How long the CSV reader, the whole import and the export take on files at the ledger's limits.
// Run after building the page:  node bench/csv.mjs  [PAGE_DIR=build/web] [RUNS=5]
//
// - parse: parseCSV on a 100000-row export file beside papaparse reading the same text into rows
//   (target ratio ≤ 1.0);
// - import: importCSV from the text until its write has completed, beside a floor of papaparse's parse, one
//   validate and one IndexedDB put of the resulting ledger (target ≤ 2.0), at 25000, 50000 and
//   100000 rows for a file of a few accounts and for one whose rows name up to 50000 different
//   accounts, and for 25000 and 50000 rows into a ledger already holding as many; the time per
//   1000 rows shows whether it stays linear, and in brackets the time until the import's question
//   (parse, row checks, duplicate screening, validate) and the time of its write;
// - export: exportCSV of 100000 transactions up to the download call, beside one JSON.stringify of
//   the same transactions (target ≤ 2.0).
// Figures are medians of RUNS runs in headless Chromium, each timed step starting after a full
// garbage collection. Pin it to two otherwise idle cores (taskset -c 6,7 node bench/csv.mjs): the
// write's time varies with the load of the machine. papaparse is a dev dependency; without it
// the parse figure beside it is left out, the floor parses with parseCSV, and the script says so.
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { createRequire } from 'node:module';
import { chromium } from 'playwright-core';

const pageDir = path.resolve(process.env.PAGE_DIR ?? 'build/web');
const runs = Number(process.env.RUNS ?? 5);

let papaparse = null;
try {
  papaparse = createRequire(import.meta.url).resolve('papaparse/papaparse.min.js');
} catch {
  console.log('papaparse is not installed: no parse figure beside it, and the floor parses with parseCSV');
}

/**
 * Serves the page document and its script; the page starts up as usual and opens its database.
 * papaparse is served from the page's own origin, since the page's policy admits no inline script.
 */
async function servePage() {
  const files = {
    '/index.html': [path.join(pageDir, 'index.html'), 'text/html; charset=utf-8'],
    '/app.js': [path.join(pageDir, 'app.js'), 'text/javascript; charset=utf-8'],
    '/style.css': [path.join(pageDir, 'style.css'), 'text/css'],
    '/papaparse.js': [papaparse, 'text/javascript; charset=utf-8'],
  };
  const server = http.createServer(async (request, response) => {
    const file = files[new URL(request.url, 'http://x').pathname];
    if (!file?.[0]) return response.writeHead(404).end();
    response.writeHead(200, { 'content-type': file[1] }).end(await fs.readFile(file[0]));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

/** In the page: the helpers every measurement uses, kept on `window.bench`. */
function setUp() {
  const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];
  // A full collection before each timed step, so that no step pays for the garbage of the one before.
  const settle = () => window.gc?.();
  const time = async (fn) => {
    settle();
    const start = performance.now();
    await fn();
    return performance.now() - start;
  };
  /** A ledger of `size` transactions over `accounts` accounts and the default categories. */
  const ledgerOf = (size, accounts) => {
    const d = defaults();
    d.settings.lang = 'en';
    for (let i = 0; i < accounts; i++) d.accounts.push({ id: `a${i}`, name: `Account ${i}`, kind: 'bank', initial: 0 });
    const expenses = d.categories.filter((c) => c.type === 'expense');
    for (let i = 0; i < size; i++) {
      const transfer = i % 7 === 0 && accounts > 1;
      const income = !transfer && i % 5 === 0;
      d.transactions.push({
        id: `t${i}`, date: `${2000 + Math.floor(i / 1000) % 26}-${String((i % 12) + 1).padStart(2, '0')}-${String((i % 28) + 1).padStart(2, '0')}`,
        type: transfer ? 'transfer' : income ? 'income' : 'expense',
        account: `a${i % accounts}`, category: transfer ? '' : income ? 'salary' : expenses[i % expenses.length].id,
        description: i % 9 === 0 ? `Shop "Corner", item ${i}` : `Purchase number ${i}`, amount: 100 + (i % 100000),
        destination: transfer ? `a${(i + 1) % accounts}` : '', notes: i % 4 === 0 ? 'paid by card' : '',
      });
    }
    return d;
  };
  /** The export file of `d`, as the export writes it. */
  const fileOf = (d) => {
    const saved = state;
    const realDownload = download;
    let text;
    try {
      state = d;
      download = (name, body) => { text = body; };
      exportCSV(d.transactions);
    } finally {
      state = saved;
      download = realDownload;
    }
    return text;
  };
  // papaparse is told what the file is, as parseCSV knows it: the comma, the double quote, no header
  // mode and no typing, so both give rows of field texts. Told the delimiter, it skips guessing one
  // from trial parses; told CR LF, it skips looking for the line end (parseCSV takes CR LF, LF and
  // CR alike). It keeps blank lines (an export has none) and strips the byte-order mark as parseCSV
  // does.
  const papaOptions = {
    delimiter: ',', newline: '\r\n', quoteChar: '"', escapeChar: '"', header: false, dynamicTyping: false,
    skipEmptyLines: false, comments: false,
  };
  const papaRows = (text) => Papa.parse(text, papaOptions).data;
  window.confirm = () => true;
  window.bench = { median, settle, time, ledgerOf, fileOf, papaRows };
}

function measureParse(runs) {
  const { median, settle, ledgerOf, fileOf, papaRows } = window.bench;
  const text = fileOf(ledgerOf(100000, 5));
  // One untimed round first: both parsers are compiled before the timed runs, and must read the same rows.
  if (window.Papa && JSON.stringify(papaRows(text)) !== JSON.stringify(parseCSV(text))) {
    throw new Error('papaparse read other rows');
  }
  const ours = [];
  const theirs = [];
  for (let run = 0; run < runs; run++) {
    settle();
    const start = performance.now();
    parseCSV(text);
    ours.push(performance.now() - start);
    if (window.Papa) {
      settle();
      const start = performance.now();
      papaRows(text);
      theirs.push(performance.now() - start);
    }
  }
  return { bytes: text.length, parse: median(ours), papaparse: theirs.length ? median(theirs) : null };
}

/** Imports `rows` rows naming `accounts` accounts into a ledger holding `existing` transactions. */
async function measureImport([rows, accounts, existing, runs]) {
  const { median, settle, time, ledgerOf, fileOf, papaRows } = window.bench;
  const file = ledgerOf(rows, accounts);
  const text = fileOf(file);
  const base = ledgerOf(existing, 3);
  // Other descriptions in the held ledger: no row is a duplicate and every row is imported, while
  // the screening still looks up every key among the held ones.
  base.transactions.forEach((x) => { x.description = `Existing ${x.id}`; });
  const imports = [];
  const checks = [];
  const writes = [];
  const floors = [];
  // The import's time ends when its write has completed; the swap and the redraw after it are the
  // view's. No row is a duplicate, so the one question comes after the rows and the whole ledger
  // have been checked: the time up to it, and the write's, show where the time goes.
  const realWrite = writeState;
  const realConfirm = window.confirm;
  let asked;
  let writing;
  let written;
  window.confirm = () => {
    asked = performance.now();
    return true;
  };
  writeState = (snapshot) => {
    writing = performance.now();
    return realWrite(snapshot).then(() => { written = performance.now(); });
  };
  for (let run = 0; run < runs; run++) {
    state = deepCopy(base);
    accepted = deepCopy(base);
    settle();
    const start = performance.now();
    await importCSV(text);
    imports.push(written - start);
    checks.push(asked - start);
    writes.push(written - writing);
    if (state.transactions.length !== existing + rows) throw new Error('the import did not take every row');
    const result = state;
    floors.push(await time(async () => {
      if (window.Papa) papaRows(text);
      else parseCSV(text);
      validate(result);
      await realWrite(result);
    }));
  }
  writeState = realWrite;
  window.confirm = realConfirm;
  return { import: median(imports), checks: median(checks), write: median(writes), floor: median(floors) };
}

function measureExport(runs) {
  const { median, settle, ledgerOf } = window.bench;
  const d = ledgerOf(100000, 5);
  const saved = state;
  const realDownload = download;
  const exports = [];
  const stringify = [];
  try {
    state = d;
    for (let run = 0; run < runs; run++) {
      settle();
      const start = performance.now();
      download = () => exports.push(performance.now() - start);
      exportCSV(d.transactions);
      settle();
      const before = performance.now();
      JSON.stringify(d.transactions);
      stringify.push(performance.now() - before);
    }
  } finally {
    state = saved;
    download = realDownload;
  }
  return { export: median(exports), stringify: median(stringify) };
}

const ms = (value) => `${value.toFixed(1)} ms`;
const ratio = (a, b) => (b ? `ratio ${(a / b).toFixed(2)}` : '');

const server = await servePage();
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--js-flags=--expose-gc', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
  headless: true,
});
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await page.waitForFunction(() => typeof ready !== 'undefined' && ready);
  if (papaparse) await page.addScriptTag({ url: '/papaparse.js' });
  await page.evaluate(setUp);

  const parse = await page.evaluate(measureParse, runs);
  console.log(`parse 100000 rows (${(parse.bytes / 1048576).toFixed(1)} MiB)   parseCSV ${ms(parse.parse)}`
    + (parse.papaparse ? `   papaparse ${ms(parse.papaparse)}   ${ratio(parse.parse, parse.papaparse)} (target ≤ 1.0)` : ''));

  const imports = [
    ['few accounts', 25000, 5, 0], ['few accounts', 50000, 5, 0], ['few accounts', 100000, 5, 0],
    ['many accounts', 25000, 25000, 0], ['many accounts', 50000, 50000, 0], ['many accounts', 100000, 50000, 0],
    ['into 25000 held', 25000, 5, 25000], ['into 50000 held', 50000, 5, 50000],
  ];
  for (const [name, rows, accounts, existing] of imports) {
    const result = await page.evaluate(measureImport, [rows, accounts, existing, runs]);
    console.log(`import ${name.padEnd(15)} ${String(rows).padStart(6)} rows, ${String(accounts).padStart(5)} accounts   `
      + `${ms(result.import).padStart(10)}   ${(result.import / (rows / 1000)).toFixed(2)} ms per 1000 rows`
      + `   (checked ${ms(result.checks)}, written ${ms(result.write)})`
      + `   floor ${ms(result.floor)}   ${ratio(result.import, result.floor)} (target ≤ 2.0)`);
  }

  const exported = await page.evaluate(measureExport, runs);
  console.log(`export 100000 transactions   exportCSV ${ms(exported.export)}   JSON.stringify ${ms(exported.stringify)}   `
    + `${ratio(exported.export, exported.stringify)} (target ≤ 2.0)`);
} finally {
  await browser.close();
  server.close();
}

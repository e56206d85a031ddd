// How long whole-ledger validation takes on a ledger at the limits, beside one structuredClone of
// the same ledger (the deep copy that every form change makes anyway).
// Run after building the page:  node bench/validate.mjs  [PAGE_DIR=build/web] [RUNS=15]
// Prints the median of each and their ratio; validation should cost no more than the copy (≤ 1.0).
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { chromium } from 'playwright-core';

const pageDir = path.resolve(process.env.PAGE_DIR ?? 'build/web');
const runs = Number(process.env.RUNS ?? 15);

/** Serves only the page document and its script: enough for the ledger functions to load. */
async function servePage() {
  const types = { '/index.html': 'text/html; charset=utf-8', '/app.js': 'text/javascript; charset=utf-8' };
  const server = http.createServer(async (request, response) => {
    const name = new URL(request.url, 'http://x').pathname;
    if (!types[name]) return response.writeHead(404).end();
    response.writeHead(200, { 'content-type': types[name] }).end(await fs.readFile(path.join(pageDir, name)));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

/** In the page: builds the ledger at the limits, then times `validate` and `structuredClone` in turn. */
function measure(runs) {
  const size = 100000;
  const d = defaults();
  d.categories = [];
  const ids = Array.from({ length: size }, (_, i) => `${i.toString(36)}-${'k'.repeat(24)}`);
  for (let i = 0; i < size; i++) {
    d.accounts.push({ id: ids[i], name: `Account ${i}`, kind: 'bank', initial: 1000 });
    d.categories.push({ id: `c${ids[i]}`, name: `Category ${i}`, en: `Category ${i}`, type: i % 10 ? 'expense' : 'income',
      color: '#8998a0', symbol: 'categories' });
  }
  for (let i = 0; i < size; i++) {
    const transfer = i % 5 === 0;
    d.transactions.push({ id: ids[i], date: `2026-${String(i % 12 + 1).padStart(2, '0')}-15`,
      type: transfer ? 'transfer' : 'expense', description: `Purchase number ${i}`, amount: 1000 + i,
      account: ids[i % 500], category: transfer ? '' : `c${ids[i - (i % 10) + 1]}`,
      destination: transfer ? ids[(i + 1) % 500] : '', notes: i % 3 ? '' : 'a short note' });
    d.recurring.push({ id: ids[i], type: 'expense', description: `Rule ${i}`, amount: 500 + i, account: ids[i % 500],
      category: `c${ids[i - (i % 10) + 1]}`, destination: '', next: '2026-05-01', frequency: 'monthly', anchor: 1 + (i % 31) });
    d.goals.push({ id: ids[i], name: `Goal ${i}`, target: 100000, saved: i });
  }
  // One budget per expense category.
  for (const category of d.categories) {
    if (category.type === 'expense') d.budgets.push({ id: `b${category.id}`, category: category.id, limit: 20000 });
  }
  validate(d); // the ledger must be valid, or the figures would time an early failure

  const median = (list) => list.sort((a, b) => a - b)[list.length >> 1];
  const validateTimes = [];
  const cloneTimes = [];
  for (let run = 0; run < runs; run++) {
    let start = performance.now();
    validate(d);
    validateTimes.push(performance.now() - start);
    start = performance.now();
    structuredClone(d);
    cloneTimes.push(performance.now() - start);
  }
  const counts = Object.fromEntries(['accounts', 'categories', 'transactions', 'budgets', 'goals', 'recurring']
    .map((key) => [key, d[key].length]));
  return { counts, validate: median(validateTimes), clone: median(cloneTimes) };
}

const server = await servePage();
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
  headless: true,
});
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  const result = await page.evaluate(measure, runs);
  console.log('records:', Object.entries(result.counts).map(([key, count]) => `${key} ${count}`).join(', '));
  console.log(`validate         median ${result.validate.toFixed(1)} ms (${runs} runs)`);
  console.log(`structuredClone  median ${result.clone.toFixed(1)} ms (${runs} runs)`);
  console.log(`ratio validate / structuredClone: ${(result.validate / result.clone).toFixed(2)}`);
} finally {
  await browser.close();
  server.close();
}

// Start-up and save-step cost with a ledger at the limits stored in IndexedDB (ledger.mjs: 100000
// transactions, 2000 of them in the current month, which the summary view shows at start).
// Run after a build:  node bench/startup.mjs   (PAGE_DIR=build/web by default; CHROMIUM to override)
//
// Prints, as ratios measured in one run (medians of several rounds):
// - the main-thread time of one `persist` (validation and snapshot) against one structuredClone of
//   the ledger (target: at most 2.0);
// - the time from the start of the application script to the first render, with the summary view
//   drawn, against a bare IndexedDB read of the same record (open and get; target: at most 1.3).
import { openPage } from '../tests/page/harness.mjs';
import { benchLedger } from './ledger.mjs';

const rounds = 7;

/** Runs in the page: makes the benchmark ledger of the current month the state and stores it. */
const storeLedger = new Function(`
  state = (${benchLedger})(date().slice(0, 7));
  return persist();`);

/** Runs in the page: medians of the synchronous time of `persist` and of one structuredClone. */
async function timeSaveStep(times) {
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const persistTimes = [];
  const cloneTimes = [];
  for (let i = 0; i < times; i += 1) {
    let start = performance.now();
    structuredClone(state);
    cloneTimes.push(performance.now() - start);
    start = performance.now();
    persist();
    persistTimes.push(performance.now() - start);
    await saveTail;
  }
  return { persist: median(persistTimes), clone: median(cloneTimes) };
}

/** Init script: notes when the first render has drawn the view into the content area, its last step. */
function watchFirstRender() {
  addEventListener('DOMContentLoaded', () => {
    const content = document.getElementById('content');
    new MutationObserver((records, observer) => {
      window.firstRenderAt = performance.now();
      observer.disconnect();
    }).observe(content, { childList: true });
  });
}

/** Runs in the page: how long after the application script arrived the first render came. */
function startupTime() {
  const script = performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('/app.js'));
  return window.firstRenderAt - script.responseEnd;
}

/**
 * Runs in the page: one bare read of the stored record through a connection of its own, from the
 * open request to the ledger value. It runs right after the page's own read, so it is the warmer.
 */
function bareRead() {
  return new Promise((resolve, reject) => {
    const start = performance.now();
    const request = indexedDB.open('TavoroPennaro', 1);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const connection = request.result;
      const read = connection.transaction('data').objectStore('data').get('state');
      read.onsuccess = () => {
        // Touching the result makes the engine turn the stored bytes into the ledger value.
        const transactions = read.result.transactions.length;
        const elapsed = performance.now() - start;
        connection.close();
        resolve(transactions > 0 ? elapsed : Number.NaN);
      };
    };
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const format = (ms) => `${ms.toFixed(1)} ms`;

const session = await openPage({ language: 'en-US', init: watchFirstRender });
await session.waitFor(() => document.querySelector('#nav .nav'));
if (!(await session.evaluate(storeLedger))) throw new Error('the ledger could not be stored');

const save = await session.evaluate(timeSaveStep, rounds);

const startups = [];
const reads = [];
for (let i = 0; i < rounds; i += 1) {
  await session.reload();
  await session.waitFor(() => window.firstRenderAt && document.getElementById('status').textContent === 'Data saved', undefined, 60000);
  startups.push(await session.evaluate(startupTime));
  reads.push(await session.evaluate(bareRead));
}
const startup = median(startups);
const read = median(reads);
await session.close();

console.log(`ledger: 100000 transactions, 2000 in the month shown; ${rounds} rounds, medians`);
console.log(`persist (validate + snapshot): ${format(save.persist)}   structuredClone: ${format(save.clone)}   ratio ${(save.persist / save.clone).toFixed(2)} (target <= 2.0)`);
console.log(`script start to first render (summary drawn): ${format(startup)}   bare IndexedDB read: ${format(read)}   ratio ${(startup / read).toFixed(2)} (target <= 1.3)`);
process.exit(0);

// Saving one new transaction through the entry form with a ledger of 100000 transactions, on the
// transactions view. Run after a build:  node bench/save.mjs   (PAGE_DIR=build/web by default;
// PAGE_ENGINE=webkit with TEST_HOST for the WebKitGTK engine)
//
// Prints, as medians of several rounds measured in one run:
// - save to paint: from the click on the form's save button to the end of the first painted frame
//   that shows the new transaction (target: at most 1.0 x one structuredClone of the ledger, that
//   is, the record shows before the write serialises the ledger);
// - save to stored: from the same click to the status "Data saved" (target: at most
//   1.3 x (structuredClone + IndexedDB put of the ledger), the whole-ledger write being the floor);
// - the longest the main thread was blocked during the save: the longest gap between timer ticks;
// - the two floors, measured in the same page: one structuredClone and one IndexedDB put.
import { openPage } from '../tests/page/harness.mjs';
import { storeLedger } from './ledger.mjs';

const rounds = Number(process.env.ROUNDS ?? 7);
const transactionCount = 100000;

/**
 * Init script: watches the next click on the form's save button. From that click it records
 * `paint` (the end of the first painted frame that shows `watch.text` in the content area with
 * the form closed), `stored` (the status reads "Data saved") and `longest` (the longest gap
 * between timer ticks until then), all in milliseconds from the click.
 */
function watchSave() {
  const watch = { text: null, result: null };
  window.saveWatch = watch;
  addEventListener('click', (event) => {
    if (event.target.id !== 'save' || !watch.text) return;
    const start = performance.now();
    const result = { paint: null, stored: null, longest: 0 };
    let last = start;
    (function tick() {
      const now = performance.now();
      result.longest = Math.max(result.longest, now - last);
      last = now;
      if (result.stored === null) setTimeout(tick, 0);
    })();
    (function frame() {
      requestAnimationFrame(() => {
        const shown = !document.getElementById('modal').open && document.getElementById('content').textContent.includes(watch.text);
        // A task queued from a frame callback runs once that frame has been painted.
        if (shown) setTimeout(() => { result.paint = performance.now() - start; }, 0);
        else frame();
      });
    })();
    new MutationObserver((records, observer) => {
      if (document.getElementById('status').textContent !== 'Data saved') return;
      result.stored = performance.now() - start;
      observer.disconnect();
      watch.text = null;
      watch.result = result;
    }).observe(document.getElementById('status'), { childList: true, characterData: true, subtree: true });
  }, true);
}

/** Runs in the page: one structuredClone of the ledger and one IndexedDB put of it in a database of its own. */
async function floors() {
  let start = performance.now();
  structuredClone(state);
  const clone = performance.now() - start;
  const connection = await new Promise((resolve, reject) => {
    const request = indexedDB.open('save-floor', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('data');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  start = performance.now();
  await new Promise((resolve, reject) => {
    const transaction = connection.transaction('data', 'readwrite');
    transaction.objectStore('data').put(state, 'state');
    transaction.oncomplete = resolve;
    transaction.onabort = () => reject(transaction.error);
  });
  const put = performance.now() - start;
  connection.close();
  return { clone, put };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const format = (ms) => `${ms.toFixed(1)} ms`;

const session = await openPage({ language: 'en-US', init: watchSave });
await session.waitFor(() => document.querySelector('#nav .nav'));
if (!(await session.evaluate(storeLedger, transactionCount))) throw new Error('the ledger could not be stored');
await session.reload();
await session.waitFor(() => document.getElementById('status').textContent === 'Data saved', undefined, 60000);
await session.click('#nav [data-action="nav:transactions"]');

const results = [];
const floorRuns = [];
for (let round = 0; round < rounds; round += 1) {
  const text = `Benchmark purchase ${round}`;
  await session.click('#new');
  await session.fill('#fields [name=description]', text);
  await session.fill('#fields [name=amount]', '12.34');
  await session.evaluate((watched) => { window.saveWatch.text = watched; }, text);
  await session.click('#save');
  results.push(await session.waitFor(() => window.saveWatch.result?.paint != null && window.saveWatch.result, undefined, 60000));
  await session.evaluate(() => { window.saveWatch.result = null; });
  floorRuns.push(await session.evaluate(floors));
}
await session.close();

const paint = median(results.map((result) => result.paint));
const stored = median(results.map((result) => result.stored));
const longest = median(results.map((result) => result.longest));
const clone = median(floorRuns.map((floor) => floor.clone));
const put = median(floorRuns.map((floor) => floor.put));
console.log(`ledger: ${transactionCount} transactions, ${rounds} rounds, medians`);
console.log(`floors: structuredClone ${format(clone)}   IndexedDB put ${format(put)}`);
console.log(`save to paint:  ${format(paint)}   ratio to structuredClone ${(paint / clone).toFixed(2)} (target <= 1.0)`);
console.log(`save to stored: ${format(stored)}   ratio to clone + put ${(stored / (clone + put)).toFixed(2)} (target <= 1.3)`);
console.log(`longest main-thread block during the save: ${format(longest)}   ratio to structuredClone ${(longest / clone).toFixed(2)}`);
process.exit(0);

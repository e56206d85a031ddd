// Drawing cost of the views with a ledger at the limits (see ledger.mjs: 100000 transactions, 2000
// in the selected month). Run after a build:  node bench/views.mjs   (PAGE_DIR=build/web by default;
// PAGE_ENGINE=webkit for WebKitGTK)
//
// For each view: the median time of one `render` with that view shown, beside a floor measured in
// the same run: one plain pass over all transactions summing the month's income and expenses, plus
// building and inserting as plain markup as many table rows as the view shows (the card views show
// none: their floor is the pass alone). Target: at most 3 x the floor. For the search box: one
// keystroke to its partial redraw, against the same kind of floor with the rows it lists. Target:
// at most 2 x the floor. Both are also shown with the layout of the inserted markup forced at the
// end, which the web view would otherwise do before the next paint; the richer rows of the real
// table (a checkbox and an edit button each) weigh there.
// Also printed: how many passes over the transactions each render makes.
import { openPage } from '../tests/page/harness.mjs';
import { benchLedger } from './ledger.mjs';

const month = '2024-06';
const rounds = 7;

/** A function the page can run, made from the source of `benchLedger`, that installs the ledger. */
const install = new Function('month', `
  // Through a structured clone, as a ledger read from storage: flat strings, fresh objects.
  state = structuredClone((${benchLedger})(month));
  validate(state);
  period = month;
  return state.transactions.length;`);

/**
 * Runs in the page: the measurements of case number `only` (the nine views in order, then the
 * search keystroke), as medians over `rounds` after one warming round. Each timed step starts in a
 * task of its own, as a user's event does. One case per call, since a WebKit session limits each
 * call to 30 s; even so, some cases with layout of the large tables still run past that limit there.
 */
async function measure([rounds, only]) {
  const pause = () => new Promise((resolve) => setTimeout(resolve));
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const medians = (times, floors) => ({
    time: median(times.map((pair) => pair[0])), floor: median(floors.map((pair) => pair[0])),
    laidOut: median(times.map((pair) => pair[1])), floorLaidOut: median(floors.map((pair) => pair[1])),
  });
  const content = document.getElementById('content');
  const layout = () => content.offsetHeight;
  const shownRows = () => content.querySelectorAll('tbody tr').length;

  // The floor: one plain pass for the month's sums, then `n` plain table rows inserted and laid out.
  function floor(n) {
    const start = performance.now();
    let income = 0;
    let expense = 0;
    for (const x of state.transactions) {
      if (x.date.startsWith(period)) {
        if (x.type === 'income') income += x.amount;
        else if (x.type === 'expense') expense += x.amount;
      }
    }
    let rows = '';
    for (let i = 0; i < n; i++) {
      const x = state.transactions[i];
      rows += `<tr><td>${x.date}</td><td>${x.description}</td><td>${x.category}</td><td>${x.account}</td><td>${x.amount}</td></tr>`;
    }
    content.innerHTML = `<p>${income} ${expense}</p><table><tbody>${rows}</tbody></table>`;
    const inserted = performance.now() - start;
    layout();
    return [inserted, performance.now() - start];
  }

  // Passes over the transactions: every pass reads the first element, whatever loop it uses.
  function countPasses(draw) {
    const list = state.transactions;
    let passes = 0;
    state.transactions = new Proxy(list, {
      get(target, key, receiver) {
        if (key === '0') passes += 1;
        return Reflect.get(target, key, receiver);
      },
    });
    try {
      draw();
    } finally {
      state.transactions = list;
    }
    return passes;
  }

  const cases = [
    ['summary', 'summary', false], ['transactions', 'transactions', false], ['accounts', 'accounts', false],
    ['budgets', 'budgets', false], ['goals', 'goals', false], ['recurring', 'recurring', false],
    ['reports (month)', 'reports', false], ['reports (year)', 'reports', true], ['categories', 'categories', false],
  ];
  if (only < cases.length) {
    const [name, view, year] = cases[only];
    page = view;
    reportYear = year;
    query = '';
    const times = [];
    const floors = [];
    let rows = 0;
    for (let round = 0; round <= rounds; round++) {
      // Each timed step starts from an empty content area, so none pays for removing another's markup.
      content.textContent = '';
      await pause();
      const start = performance.now();
      render();
      const inserted = performance.now() - start;
      layout();
      const time = [inserted, performance.now() - start];
      rows = shownRows();
      content.textContent = '';
      await pause();
      const floorTime = floor(rows);
      if (round > 0) {
        times.push(time);
        floors.push(floorTime);
      }
    }
    const passes = countPasses(render);
    reportYear = false;
    return { name, rows, ...medians(times, floors), passes };
  }

  // One keystroke in the search box: "Transaction numbe" becomes "Transaction number".
  page = 'transactions';
  const times = [];
  const floors = [];
  let rows = 0;
  let passes = 0;
  for (let round = 0; round <= rounds; round++) {
    query = 'Transaction numbe';
    render();
    const box = document.getElementById('query');
    box.focus();
    box.value = 'Transaction number';
    await pause();
    const start = performance.now();
    box.dispatchEvent(new Event('input', { bubbles: true }));
    const inserted = performance.now() - start;
    layout();
    const time = [inserted, performance.now() - start];
    rows = shownRows();
    if (round === 0) {
      box.value = 'Transaction numbe';
      passes = countPasses(() => box.dispatchEvent(new Event('input', { bubbles: true })));
    }
    // The floor, like the keystroke, replaces a table of as many rows.
    floor(rows);
    await pause();
    const floorTime = floor(rows);
    if (round > 0) {
      times.push(time);
      floors.push(floorTime);
    }
  }
  return { name: 'search keystroke', rows, ...medians(times, floors), passes, keystroke: true };
}

const session = await openPage({ language: 'en-US' });
await session.waitFor(() => document.querySelector('#nav .nav'));
const count = await session.evaluate(install, month);
const results = [];
for (let only = 0; only < 10; only++) results.push(await session.evaluate(measure, [rounds, only]));
await session.close();

const pad = (text, width) => String(text).padEnd(width);
const ms = (value) => `${value.toFixed(1)} ms`;
console.log(`ledger: ${count} transactions, month ${month}; medians of ${rounds} rounds`);
console.log(`${pad('view', 18)}${pad('rows', 7)}${pad('render', 11)}${pad('floor', 11)}${pad('ratio', 7)}${pad('target', 8)}`
  + `${pad('| with layout', 14)}${pad('floor', 11)}${pad('ratio', 7)}| passes`);
let missed = 0;
for (const { name, rows, time, floor, laidOut, floorLaidOut, passes, keystroke } of results) {
  const target = keystroke ? 2 : 3;
  const ratio = time / floor;
  if (ratio > target) missed += 1;
  console.log(`${pad(name, 18)}${pad(rows, 7)}${pad(ms(time), 11)}${pad(ms(floor), 11)}${pad(ratio.toFixed(2), 7)}${pad(`<= ${target}`, 8)}`
    + `| ${pad(ms(laidOut), 12)}${pad(ms(floorLaidOut), 11)}${pad((laidOut / floorLaidOut).toFixed(2), 7)}| ${passes}`
    + `${ratio > target ? '   above target' : ''}`);
}
console.log(missed ? `${missed} above target` : 'every view within its target');
process.exit(0);

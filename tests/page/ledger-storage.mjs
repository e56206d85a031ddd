// Shared pieces of the start-up and persistence tests: a small valid ledger, in-page helpers that
// read and write the stored record through a connection of their own, and an init script that lets
// a test hold or fail the page's writes. Everything goes through IndexedDB itself, so the same
// tests run on any engine.
import { openPage } from './harness.mjs';

/** A valid ledger with two accounts, one income and one expense category, and `transactions`. */
export function ledger({ theme = 'auto', lang = 'auto', transactions = [] } = {}) {
  return {
    version: 1,
    settings: { lang, theme, currency: 'USD', region: 'auto', dateFormat: 'auto' },
    accounts: [
      { id: 'main', name: 'Main', kind: 'bank', initial: 100000 },
      { id: 'box', name: 'Box', kind: 'cash', initial: 0 },
    ],
    transactions,
    budgets: [],
    goals: [],
    recurring: [],
    categories: [
      { id: 'salary', name: 'Nómina', en: 'Salary', type: 'income', color: '#159d88', symbol: 'categories' },
      { id: 'food', name: 'Alimentación', en: 'Groceries', type: 'expense', color: '#159d88', symbol: 'categories' },
    ],
  };
}

/** The nine default categories of a new ledger, as stored. */
export const defaultCategories = [
  ['salary', 'Nómina', 'Salary', 'income', '#159d88'],
  ['otherincome', 'Otros ingresos', 'Other income', 'income', '#559cce'],
  ['food', 'Alimentación', 'Groceries', 'expense', '#159d88'],
  ['housing', 'Vivienda', 'Housing', 'expense', '#6593cb'],
  ['utilities', 'Suministros', 'Utilities', 'expense', '#d79b65'],
  ['transport', 'Transporte', 'Transport', 'expense', '#8e7ac9'],
  ['leisure', 'Ocio', 'Leisure', 'expense', '#d47e91'],
  ['health', 'Salud', 'Health', 'expense', '#5aa9a7'],
  ['other', 'Otros gastos', 'Other expenses', 'expense', '#8998a0'],
].map(([id, name, en, type, color]) => ({ id, name, en, type, color, symbol: 'categories' }));

/** A transaction record of the fixture ledger. */
export function expense(id, day, amount) {
  return { id, date: day, type: 'expense', description: id, amount, account: 'main', category: 'food', destination: '', notes: '' };
}

/** Opens the page for the test `t`, which closes it when it ends (one engine allows one session at a time). */
export async function openClosingPage(t, options) {
  const session = await openPage(options);
  t.after(() => session.close());
  return session;
}

/** Opens the page for the test `t` and waits for its first render. */
export async function openLedgerPage(t, options) {
  const session = await openClosingPage(t, options);
  await session.waitFor(() => document.querySelector('#nav .nav'));
  return session;
}

/** Waits for the first render after a reload. */
export async function reloadLedgerPage(session) {
  await session.reload();
  await session.waitFor(() => document.querySelector('#nav .nav'));
}

/** Runs in the page: the database version, its stores and the stored record, through a connection of its own. */
export function readDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('TavoroPennaro');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const connection = request.result;
      const stores = [...connection.objectStoreNames];
      const result = { version: connection.version, stores };
      if (!stores.includes('data')) {
        connection.close();
        resolve(result);
        return;
      }
      const store = connection.transaction('data').objectStore('data');
      const count = store.count();
      const read = store.get('state');
      read.onsuccess = () => {
        connection.close();
        resolve({ ...result, records: count.result, state: read.result ?? null });
      };
    };
  });
}

/** Runs in the page: stores `value` as the record, through a connection of its own. */
export function storeRecord(value) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('TavoroPennaro');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const connection = request.result;
      const transaction = connection.transaction('data', 'readwrite');
      transaction.objectStore('data').put(value, 'state');
      transaction.oncomplete = () => {
        connection.close();
        resolve();
      };
      transaction.onabort = () => reject(transaction.error);
    };
  });
}

/** Runs in the page: opens the database at version 2, which asks every other connection to close. */
export function upgradeDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('TavoroPennaro', 2);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      request.result.close();
      resolve();
    };
  });
}

/** Stores `value` as the record and reloads, so that the page starts from it. */
export async function startFrom(session, value) {
  await session.evaluate(storeRecord, value);
  await reloadLedgerPage(session);
}

/**
 * Init script: `writeControl` in the page decides what happens to each write of the ledger record.
 * Mode "pass" lets writes through; "fail" aborts them; "hold" keeps each write's transaction open
 * (by chaining small reads on it) until the test calls `writeControl.release(true|false)`, which
 * lets the oldest held write commit or aborts it. `puts` counts the writes that have started.
 */
export function writeControlScript() {
  const control = { mode: 'pass', puts: 0, held: [] };
  control.release = (commit) => {
    const gate = control.held.shift();
    gate.open = true;
    if (!commit) gate.transaction.abort();
  };
  window.writeControl = control;
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    const request = put.apply(this, args);
    if (this.name !== 'data' || args[1] !== 'state') return request;
    control.puts += 1;
    if (control.mode === 'fail') this.transaction.abort();
    if (control.mode === 'hold') {
      const gate = { open: false, transaction: this.transaction };
      control.held.push(gate);
      const store = this;
      (function keepOpen() {
        if (!gate.open) store.count().onsuccess = keepOpen;
      })();
    }
    return request;
  };
}

/** Runs in the page: whether its before-unload handler objects to leaving, asked as the program asks it on closing. */
export function objectsToLeaving() {
  return !window.dispatchEvent(new Event('beforeunload', { cancelable: true }));
}

/**
 * Waits until the save status line reads `text`. The line reports only the newest save, once its
 * write has ended: a text that it did not show before a change tells that the change's write, and
 * every write queued before it, has ended.
 */
export function waitForStatus(session, text) {
  return session.waitFor((expected) => document.getElementById('status').textContent === expected, text);
}

/** The visible texts of the save status line and of the notice (empty while it is hidden). */
export function statusAndNotice() {
  const toast = document.getElementById('toast');
  return {
    status: document.getElementById('status').textContent,
    notice: getComputedStyle(toast).display === 'none' ? '' : toast.textContent,
  };
}

/**
 * Errors of the page, less those of the user-guide script that a later part of the program adds:
 * Chromium reports its missing document, WebKitGTK the error page served in its place.
 */
export function pageErrors(session) {
  return session.errors.filter((error) => !/Failed to load resource|^Unexpected token '<'$/.test(error));
}

/**
 * Init script: creates the database in an upgrade that stays open until `window.loadGate.release()`,
 * which holds the page's own open, and with it start-up. With `firstLoadOnly` a reload is not held.
 */
export function holdDatabaseCreation(firstLoadOnly) {
  if (firstLoadOnly) {
    if (sessionStorage.getItem('held')) return;
    sessionStorage.setItem('held', 'yes');
  }
  const gate = { open: false };
  gate.release = () => { gate.open = true; };
  window.loadGate = gate;
  const request = indexedDB.open('TavoroPennaro', 1);
  request.onupgradeneeded = () => {
    const store = request.result.createObjectStore('data');
    (function keepOpen() {
      if (!gate.open) store.count().onsuccess = keepOpen;
    })();
  };
  request.onsuccess = () => request.result.close();
}

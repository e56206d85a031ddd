// The program opens on the summary of the ledger stored in its data folder. The ledger is written
// by the test host (the same web view, origin and folder rule as the program) and its data folder
// handed to the program, which then draws the month's figures and chart.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { Desktop, exitOf, identifier, sleep, waitUntil } from './desktop.mjs';
import { openPage } from '../page/webkit-session.mjs';
import { storeRecord } from '../page/ledger-storage.mjs';

const shots = process.env.SHOTS_DIR;

/** A ledger of one account with income and expenses in the current month and the month before. */
function ledger() {
  const now = new Date();
  const month = (back) => {
    const day = new Date(now.getFullYear(), now.getMonth() - back, 1);
    return `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}`;
  };
  const entry = (id, date, type, amount, category, description) =>
    ({ id, date, type, amount, category, description, account: 'main', destination: '', notes: '' });
  return {
    version: 1,
    settings: { lang: 'en', theme: 'light', currency: 'EUR', region: 'es-ES', dateFormat: 'auto' },
    accounts: [{ id: 'main', name: 'Household account', kind: 'bank', initial: 150000 }],
    categories: [
      { id: 'salary', name: 'Nómina', en: 'Salary', type: 'income', color: '#159d88', symbol: 'categories' },
      { id: 'food', name: 'Alimentación', en: 'Groceries', type: 'expense', color: '#6593cb', symbol: 'categories' },
      { id: 'housing', name: 'Vivienda', en: 'Housing', type: 'expense', color: '#d47e91', symbol: 'categories' },
    ],
    transactions: [
      entry('p1', `${month(1)}-01`, 'income', 240000, 'salary', 'Salary'),
      entry('p2', `${month(1)}-02`, 'expense', 90000, 'housing', 'Rent'),
      entry('c1', `${month(0)}-01`, 'income', 250000, 'salary', 'Salary'),
      entry('c2', `${month(0)}-01`, 'expense', 95000, 'housing', 'Rent'),
      entry('c3', `${month(0)}-01`, 'expense', 12345, 'food', 'Market'),
    ],
    budgets: [],
    goals: [],
    recurring: [],
  };
}

// The chart's expense colour (#d79b65).
const expenseColour = [215, 155, 101];

test('the program opens on the summary of the stored ledger', async () => {
  const desktop = await Desktop.start();
  try {
    const session = await openPage({ language: 'en-US' });
    try {
      await session.waitFor(() => document.querySelector('#nav .nav'));
      await session.evaluate(storeRecord, ledger());
      await fs.cp(path.join(session.folder, 'data', identifier), desktop.dataFolder, { recursive: true });
    } finally {
      await session.close();
    }

    const program = desktop.startProgram();
    const windowId = await desktop.windowOf(program);
    await desktop.waitForPage(windowId);
    // The legend's swatch alone has about a hundred such pixels; the month's expense bar far more.
    await waitUntil(async () => (await desktop.pixelsOfColour(windowId, expenseColour)) > 2000, 'the expense bars of the chart');
    await sleep(300);
    if (shots) await desktop.tool('import', ['-window', windowId, path.join(shots, 'desktop-summary.png')]);
    await desktop.closeWindow(windowId);
    const { code, stderr } = await exitOf(program);
    assert.equal(code, 0, stderr);
  } finally {
    await desktop.stop();
  }
});

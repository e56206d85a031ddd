// Every refusal of the entry form keeps it open with the user's values, says why in the interface
// language, and leaves the ledger in memory and in storage as it was; the web view's own checks
// of the controls stop a submit before the form's rules run. A save pressed while the whole ledger
// is being replaced is refused until the new ledger is written.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  ledger, expense, openLedgerPage, reloadLedgerPage, readDatabase, startFrom, writeControlScript, waitForStatus,
} from './ledger-storage.mjs';
import { openForm, fillForm, formControls, formOutcome, hideNotice } from './entry-form.mjs';
import { dropFiles, untilIdle } from './file-intake.mjs';

const invalid = 'Datos no válidos';
const inUse = 'Este elemento está en uso y no se puede eliminar.';

/** The fixture: two accounts, a budget on groceries, one expense, and a housing category. */
function refusalLedger() {
  const d = ledger({ lang: 'es', transactions: [expense('t1', '2024-03-01', 500)] });
  d.categories.push({ id: 'housing', name: 'Vivienda', en: 'Housing', type: 'expense', color: '#6593cb', symbol: 'categories' });
  d.budgets.push({ id: 'b1', category: 'food', limit: 20000 });
  return d;
}

/** Runs in the page: what must not change, the ledger in memory and the number of writes begun. */
function untouched() {
  return { ledger: JSON.stringify(state), writes: window.writeControl.puts, selected: [...selected] };
}

/** Opens the form, fills it, presses Save and checks that it refused with `notice` and changed nothing. */
async function assertRefused(session, actionString, values, notice, prepare) {
  await openForm(session, actionString);
  await fillForm(session, values);
  if (prepare) await session.evaluate(prepare);
  const before = await session.evaluate(untouched);
  const controls = await session.evaluate(formControls);
  await session.evaluate(hideNotice);
  await session.click('#save');
  assert.deepEqual(await session.evaluate(formOutcome), { open: true, notice }, `${actionString} ${JSON.stringify(values)}`);
  assert.deepEqual(await session.evaluate(formControls), controls);
  assert.deepEqual(await session.evaluate(untouched), before);
  await session.click('#cancel');
}

test('refusals of the save rules', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', init: writeControlScript });
  await startFrom(session, refusalLedger());
  await session.evaluate(() => selected.add('t1'));
  const storedBefore = (await session.evaluate(readDatabase)).state;

  const cases = [
    ['a name of spaces', 'add:accounts', { name: '   ' }, invalid],
    ['a name of other white space', 'add:goals', { name: '\u3000\u00a0', target: '5' }, invalid],
    ['a description of spaces', 'add:transactions', { description: ' \t ', amount: '5' }, invalid],
    ['the default amount 0.00', 'add:transactions', { description: 'Pan' }, invalid],
    ['an amount with an exponent', 'add:transactions', { description: 'Pan', amount: '1e3' }, invalid],
    ['a target of 0', 'add:goals', { name: 'Coche', target: '0' }, invalid],
    ['a budget limit of 0', 'add:budgets', { category: 'housing', limit: '0' }, invalid],
    ['a transfer to the same account', 'add:transactions', { type: 'transfer', description: 'Mover', amount: '5' }, invalid],
    ['a second budget for one category', 'add:budgets', { category: 'food', limit: '50' }, invalid],
    ['a budget moved onto a category that has one', 'add:budgets', { category: 'housing', limit: '50' }, invalid,
      () => { state.budgets.push({ id: 'b2', category: 'housing', limit: 100 }); }],
    ['a next date with a five-digit year', 'add:recurring', { description: 'Luz', amount: '5', next: '20245-01-01' }, invalid],
    ['a date with a five-digit year', 'add:transactions', { description: 'Pan', amount: '5', date: '20245-01-01' }, invalid],
    ['the type change of a category in use', 'edit:categories:food', { type: 'income' }, inUse],
    ['an account that went while the form was open', 'add:transactions', { description: 'Pan', amount: '5' }, invalid,
      () => { state.accounts = state.accounts.filter((account) => account.id !== 'main'); }],
    ['an edit whose record went while the form was open', 'edit:transactions:t1', { description: 'Pan y leche' }, invalid,
      () => { state.transactions = []; }],
  ];
  for (const [name, actionString, values, notice, prepare] of cases) {
    await t.test(name, async () => {
      const before = await session.evaluate(() => JSON.stringify(state));
      await assertRefused(session, actionString, values, notice, prepare);
      // Undo what the case itself did to set the scene, so that the cases stay apart.
      await session.evaluate((text) => { state = JSON.parse(text); }, before);
    });
  }

  await t.test('storage holds what it held before', async () => {
    assert.deepEqual((await session.evaluate(readDatabase)).state, storedBefore);
  });

  await t.test('a refusal reads in the interface language', async () => {
    await session.click('#nav [data-action="nav:settings"]');
    await session.choose('#language', 'en');
    // The choice is written in the background, once the page has been painted. The refusals count
    // the writes begun, so they start once that write has ended: the line reads "Datos guardados"
    // until the choice, and says "Data saved" only when its write, the newest, has been committed.
    await waitForStatus(session, 'Data saved');
    await assertRefused(session, 'add:accounts', { name: ' ' }, 'Invalid data');
    await assertRefused(session, 'edit:categories:food', { type: 'income' }, 'This item is in use and cannot be deleted.');
    await session.choose('#language', 'es');
  });

  await t.test('the notice of a refusal lies above the form\'s backdrop, undimmed', async () => {
    await openForm(session, 'add:accounts');
    await fillForm(session, { name: ' ' });
    await session.click('#save');
    // The top layer is drawn in the order its elements entered it: the notice, shown after the
    // form, lies above the form's backdrop. (Hit testing cannot tell: the open form makes the
    // notice inert.) Once hidden it leaves the top layer, so a context menu lies above the next one.
    const layer = () => [document.getElementById('modal').open, document.getElementById('toast').matches(':popover-open')];
    assert.deepEqual(await session.evaluate(layer), [true, true]);
    await session.click('#cancel');
    await session.evaluate(hideNotice);
    await session.evaluate(() => notify('Fuera del formulario'));
    assert.deepEqual(await session.evaluate(layer), [false, false]);
  });

  await t.test('an edit that keeps its budget\'s category, and amounts at the limit, are accepted', async () => {
    const cases = [
      ['edit:budgets:b1', { limit: '10000000000' }, (d) => d.budgets[0].limit],
      ['add:accounts', { name: 'Deuda', initial: '-10000000000' }, (d) => d.accounts.at(-1).initial],
      ['add:goals', { name: 'Nada', target: '0.01', progress: '0' }, (d) => d.goals.at(-1).saved],
    ];
    for (const [actionString, values, pickValue] of cases) {
      await openForm(session, actionString);
      await fillForm(session, values);
      await session.click('#save');
      assert.equal((await session.evaluate(formOutcome)).open, false, actionString);
      await waitForStatus(session, 'Datos guardados');
      const stored = (await session.evaluate(readDatabase)).state;
      assert.equal(pickValue(stored), pickValue(await session.evaluate(() => state)));
    }
    assert.deepEqual(await session.evaluate(() => [state.budgets[0].limit, state.accounts.at(-1).initial, state.goals.at(-1).saved]),
      [1000000000000, -1000000000000, 0]);
  });
});

test('the web view\'s own checks stop a submit before the save rules', async (t) => {
  const session = await openLedgerPage(t, { language: 'es-ES', init: writeControlScript });
  await startFrom(session, refusalLedger());
  const cases = [
    ['an empty required name', 'add:accounts', {}, 'name'],
    ['an amount with three decimals', 'add:transactions', { description: 'Pan', amount: '1.234' }, 'amount'],
    ['an amount above the maximum', 'add:transactions', { description: 'Pan', amount: '10000000000.01' }, 'amount'],
    ['an opening balance below the minimum', 'add:accounts', { name: 'Caja', initial: '-10000000000.01' }, 'initial'],
    ['a negative saved amount', 'add:goals', { name: 'Coche', target: '5', progress: '-1' }, 'progress'],
    ['an empty date', 'add:transactions', { description: 'Pan', amount: '5', date: '' }, 'date'],
    ['an empty description', 'add:recurring', { amount: '5' }, 'description'],
  ];
  for (const [name, actionString, values, control] of cases) {
    await t.test(name, async () => {
      await openForm(session, actionString);
      await fillForm(session, values);
      const before = await session.evaluate(untouched);
      await session.evaluate(hideNotice);
      await session.click('#save');
      assert.deepEqual(await session.evaluate(formOutcome), { open: true, notice: '' });
      assert.deepEqual(await session.evaluate(() => [...document.querySelectorAll('#fields :invalid')].map((c) => c.name)), [control]);
      assert.deepEqual(await session.evaluate(untouched), before);
      await session.click('#cancel');
    });
  }

  await t.test('a hidden category or destination takes no part in the checks', async () => {
    await openForm(session, 'add:transactions');
    await fillForm(session, { type: 'transfer', description: 'Mover', amount: '5', destination: 'box' });
    await session.click('#save');
    await session.waitFor(() => !document.getElementById('modal').open);
    assert.deepEqual(await session.evaluate(() => [state.transactions.at(-1).category, state.transactions.at(-1).destination]), ['', 'box']);
  });
});

test('the whole-ledger limits refuse a save', async (t) => {
  const session = await openLedgerPage(t, { language: 'es-ES', init: writeControlScript });
  // One hundred accounts at the largest opening balance reach the ledger's running-total cap, and
  // goals fill their collection; neither goals nor budgets count toward the total.
  const d = ledger();
  d.accounts = Array.from({ length: 100 }, (_, i) => ({ id: `a${i}`, name: `A${i}`, kind: 'bank', initial: 1000000000000 }));
  d.goals = Array.from({ length: 100000 }, (_, i) => ({ id: `g${i}`, name: 'G', target: 1, saved: 0 }));
  await startFrom(session, d);
  const cases = [
    ['a transaction past the running total', 'add:transactions', { description: 'Pan', amount: '0.01' }],
    ['an account past the running total', 'add:accounts', { name: 'Más', initial: '-0.01' }],
    ['one record more than a collection holds', 'add:goals', { name: 'Otra', target: '1' }],
  ];
  for (const [name, actionString, values] of cases) {
    await t.test(name, async () => {
      await assertRefused(session, actionString, values, invalid);
    });
  }
});

/** Waits until every save queued so far has ended, written or not. */
async function untilWritten(session) {
  await session.evaluate(() => {
    window.written = false;
    saveTail.then(() => { window.written = true; });
  });
  await session.waitFor(() => window.written);
}

/**
 * Once every save has ended: what memory, storage and the footer hold, whether the form is open,
 * and the notices shown since `hideNotice`.
 */
async function settled(session) {
  await untilWritten(session);
  const { state: stored } = await session.evaluate(readDatabase);
  const page = await session.evaluate(() => ({
    memory: state,
    status: document.getElementById('status').textContent,
    open: document.getElementById('modal').open,
    notices: window.noticesSinceHidden,
  }));
  return { stored, ...page };
}

/** The account names and transaction descriptions of a ledger. */
function names(d) {
  return { accounts: d.accounts.map((account) => account.name), transactions: d.transactions.map((x) => x.description) };
}

test('a save pressed while the whole ledger is being replaced', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', init: writeControlScript });
  const restored = { ...ledger({ lang: 'en' }), accounts: [{ id: 'other', name: 'Other', kind: 'cash', initial: 5 }] };
  const cases = [
    ['a restore', 'backup.json', JSON.stringify(restored), { accounts: ['Other'], transactions: [] }, 'Data saved'],
    ['a CSV import', 'movements.csv', 'date,type,account,category,description,amount\n2025-01-02,expense,Main,Groceries,Bread,2.50',
      { accounts: ['Main', 'Box'], transactions: ['Bread'] }, '1 transactions imported.'],
  ];
  for (const [name, fileName, text, replaced, done] of cases) {
    await t.test(`during ${name} is refused; the form keeps what was typed for a save once the new ledger is in`, async () => {
      await startFrom(session, ledger({ lang: 'en' }));
      await openForm(session, 'add:accounts');
      await fillForm(session, { name: 'Piggy bank' });
      const controls = await session.evaluate(formControls);
      await session.evaluate(() => { window.writeControl.mode = 'hold'; });
      await session.evaluate(dropFiles, [[fileName, text]]);
      await session.waitFor(() => window.writeControl.held.length === 1);
      // Only the replacement's write is held; storage runs a later write once that one has ended.
      await session.evaluate(() => { window.writeControl.mode = 'pass'; });
      await session.evaluate(hideNotice);
      await session.click('#save');
      await session.evaluate(() => window.writeControl.release(true));
      await untilIdle(session);

      const during = await settled(session);
      // The refusal, then the replacement's own notice once it is written.
      assert.deepEqual(
        { open: during.open, notices: during.notices, memory: names(during.memory), stored: names(during.stored), status: during.status },
        { open: true, notices: ['Data is being replaced. Save again in a moment.', done], memory: replaced, stored: replaced, status: 'Data saved' },
      );
      assert.deepEqual(during.stored, during.memory);
      assert.deepEqual(await session.evaluate(formControls), controls);

      await session.click('#save');
      const after = await settled(session);
      const saved = { ...replaced, accounts: [...replaced.accounts, 'Piggy bank'] };
      assert.deepEqual(
        { open: after.open, memory: names(after.memory), status: after.status },
        { open: false, memory: saved, status: 'Data saved' },
      );
      assert.deepEqual(after.stored, after.memory);

      await reloadLedgerPage(session);
      assert.deepEqual(names(await session.evaluate(() => state)), saved);
    });
  }
});

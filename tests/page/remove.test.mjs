// Deleting one record: what is in use cannot be deleted, the rest is asked for first and then
// removed alone. Leftover references that nothing uses (a transfer's category, an income's
// destination, as older files may carry) neither block a deletion nor a category's type change.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ledger, openLedgerPage, readDatabase, startFrom } from './ledger-storage.mjs';
import { openForm, fillForm, formOutcome, hideNotice } from './entry-form.mjs';

function entry(id, type, account, category, destination) {
  return { id, date: '2024-03-01', type, description: id, amount: 100, account, category, destination, notes: '' };
}

/** Accounts and categories used in each single way, and two that only leftover values name. */
function deletionLedger() {
  const d = ledger();
  d.accounts.push(
    { id: 'target', name: 'Target', kind: 'savings', initial: 0 },
    { id: 'ruled', name: 'Ruled', kind: 'bank', initial: 0 },
    { id: 'stale', name: 'Stale', kind: 'bank', initial: 0 },
  );
  d.categories.push(
    { id: 'budgeted', name: 'Budgeted', type: 'expense', color: '#8998a0', symbol: 'categories' },
    { id: 'scheduled', name: 'Scheduled', type: 'income', color: '#8998a0', symbol: 'categories' },
    { id: 'leftover', name: 'Leftover', type: 'expense', color: '#8998a0', symbol: 'categories' },
  );
  d.transactions.push(
    entry('spend', 'expense', 'main', 'food', 'stale'),
    entry('move', 'transfer', 'main', 'leftover', 'target'),
    entry('earn', 'income', 'main', 'salary', 'stale'),
  );
  d.recurring.push({ ...entry('rule', 'income', 'ruled', 'scheduled', ''), next: '2026-01-01', frequency: 'monthly', anchor: 1 });
  delete d.recurring[0].date;
  delete d.recurring[0].notes;
  d.budgets.push({ id: 'cap', category: 'budgeted', limit: 100 });
  d.goals.push({ id: 'trip', name: 'Trip', target: 100, saved: 0 });
  return d;
}

test('deleting one record', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  await startFrom(session, deletionLedger());

  const refused = [
    ['accounts', 'main', 'the account of transactions'],
    ['accounts', 'ruled', 'the account of a recurring rule only'],
    ['accounts', 'target', 'the destination of a transfer only'],
    ['categories', 'food', 'the category of an expense'],
    ['categories', 'budgeted', 'the category of a budget only'],
    ['categories', 'scheduled', 'the category of a recurring rule only'],
  ];
  for (const [collection, id, use] of refused) {
    await t.test(`is refused for ${use}, without a question`, async () => {
      const asked = session.questions.length;
      const before = await session.evaluate(() => JSON.stringify(state));
      await session.evaluate(hideNotice);
      await openForm(session, `delete:${collection}:${id}`, false);
      assert.equal((await session.evaluate(formOutcome)).notice, 'This item is in use and cannot be deleted.');
      assert.equal(session.questions.length, asked);
      assert.equal(await session.evaluate(() => JSON.stringify(state)), before);
    });
  }

  await t.test('a cancelled confirmation removes nothing', async () => {
    session.answerConfirm(false);
    const before = await session.evaluate(() => JSON.stringify(state));
    for (const target of ['delete:accounts:stale', 'delete:categories:leftover', 'delete:transactions:spend', 'delete:budgets:cap']) {
      const asked = session.questions.length;
      await openForm(session, target, false);
      assert.deepEqual(session.questions.slice(asked), ['Delete this item?'], target);
    }
    assert.equal(await session.evaluate(() => JSON.stringify(state)), before);
  });

  await t.test('a category that only a transfer names as leftover can change its type', async () => {
    await openForm(session, 'edit:categories:leftover');
    await fillForm(session, { type: 'income' });
    await session.click('#save');
    assert.equal((await session.evaluate(formOutcome)).open, false);
    assert.equal(await session.evaluate(() => state.categories.find((category) => category.id === 'leftover').type), 'income');
  });

  // Each confirmed deletion removes exactly its record; the ones that only leftovers name included.
  const removals = [
    ['accounts', 'stale'],
    ['categories', 'leftover'],
    ['transactions', 'spend'],
    ['budgets', 'cap'],
    ['goals', 'trip'],
    ['recurring', 'rule'],
    ['transactions', 'move'],
    ['accounts', 'target'],
    ['categories', 'budgeted'],
  ];
  await t.test('a confirmed deletion removes exactly that record, and its id from the selection', async () => {
    session.answerConfirm(true);
    await session.evaluate(() => { selected.add('spend'); selected.add('earn'); });
    for (const [collection, id] of removals) {
      const before = await session.evaluate(() => state);
      await openForm(session, `delete:${collection}:${id}`, false);
      const after = await session.evaluate(() => state);
      assert.deepEqual(after, { ...before, [collection]: before[collection].filter((record) => record.id !== id) }, `${collection} ${id}`);
    }
    assert.deepEqual(await session.evaluate(() => [...selected]), ['earn']);
    await session.waitFor(() => document.getElementById('status').textContent === 'Data saved');
    assert.deepEqual((await session.evaluate(readDatabase)).state, await session.evaluate(() => state));
  });
});

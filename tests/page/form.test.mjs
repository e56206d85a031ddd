// The entry form: a ledger kept by hand from empty, what the form shows for each collection and
// mode, and the type synchronisation of transactions and recurring rules.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ledger, openLedgerPage, reloadLedgerPage, readDatabase, startFrom, pageErrors } from './ledger-storage.mjs';
import { openForm, fillForm, formControls, formLabels, formOutcome, hideNotice } from './entry-form.mjs';

const uuid = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

function today() {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
}

async function save(session) {
  await session.click('#save');
  await session.waitFor(() => !document.getElementById('modal').open && document.getElementById('status').textContent === 'Datos guardados');
}

/** Shows a view through the side bar. */
function showView(session, view) {
  return session.click(`#nav [data-action="nav:${view}"]`);
}

/** Presses the button on screen that carries `actionString`, and waits for the form. */
async function press(session, actionString) {
  await session.click(`#content [data-action="${actionString}"]`);
  await session.waitFor(() => document.getElementById('modal').open);
}

/** Runs in the page: the text of the content area, as the current view shows it. */
function shown() {
  return document.getElementById('content').textContent;
}

test('a ledger kept by hand from empty, through the form only', async (t) => {
  const session = await openLedgerPage(t, { language: 'es-ES' });
  const stored = async () => (await session.evaluate(readDatabase)).state;

  await t.test('a transaction or rule asks for an account first and opens no form', async () => {
    for (const open of [() => session.click('#new'), () => session.press('Control+n'), () => openForm(session, 'add:recurring', false)]) {
      await session.evaluate(hideNotice);
      await open();
      assert.deepEqual(await session.evaluate(formOutcome), { open: false, notice: 'Crea una cuenta primero.' });
    }
  });

  await t.test('an account of each kind, the first from the welcome panel', async () => {
    const accounts = [['Nómina BBVA', 'bank', '1500.5'], ['  Cartera  ', 'cash', '0'], ['Visa', 'card', '-250.75'], ['Hucha', 'savings', '10000000000']];
    await press(session, 'add:accounts');
    await session.click('#cancel');
    await showView(session, 'accounts');
    for (const [name, kind, initial] of accounts) {
      await press(session, 'add:accounts');
      assert.equal(await session.evaluate(() => document.getElementById('modalTitle').textContent), 'Añadir · Cuentas');
      await fillForm(session, { name, type: kind, initial });
      await save(session);
      assert.ok((await session.evaluate(shown)).includes(name.trim()), name);
    }
    const saved = (await stored()).accounts;
    assert.deepEqual(saved.map(({ id, ...rest }) => [uuid.test(id), Object.keys(rest), rest]), [
      [true, ['name', 'kind', 'initial'], { name: 'Nómina BBVA', kind: 'bank', initial: 150050 }],
      [true, ['name', 'kind', 'initial'], { name: 'Cartera', kind: 'cash', initial: 0 }],
      [true, ['name', 'kind', 'initial'], { name: 'Visa', kind: 'card', initial: -25075 }],
      [true, ['name', 'kind', 'initial'], { name: 'Hucha', kind: 'savings', initial: 1000000000000 }],
    ]);
  });

  await t.test('a category, transactions of every type, a budget, a goal and a recurring rule', async () => {
    await showView(session, 'categories');
    await press(session, 'add:categories');
    await fillForm(session, { name: ' Freelance ', type: 'income', color: '#aa3366', symbol: 'goals' });
    await save(session);
    assert.ok((await session.evaluate(shown)).includes('Freelance'));
    const [bank, cash] = (await stored()).accounts.map((account) => account.id);
    const freelance = (await stored()).categories.at(-1).id;

    await showView(session, 'transactions');
    await session.click('#new');
    await fillForm(session, { type: 'income', description: 'Factura 12', amount: '800', account: bank, category: freelance, notes: '  pagada  ' });
    await save(session);
    await session.press('Control+n');
    await fillForm(session, { description: 'Supermercado', amount: '45.3', account: cash, date: '2024-02-29' });
    await save(session);
    await session.click('#new');
    await fillForm(session, { type: 'transfer', description: 'A la cartera', amount: '60', destination: cash });
    await save(session);
    // The view lists the month shown, today's; the February purchase is not in it.
    const listed = await session.evaluate(shown);
    assert.deepEqual(['Factura 12', 'A la cartera', 'Supermercado'].map((text) => listed.includes(text)), [true, true, false]);
    const views = [['budgets', { category: 'housing', limit: '700' }, 'Vivienda'],
      ['goals', { name: 'Vacaciones', target: '2000', progress: '0' }, 'Vacaciones'],
      ['recurring', { description: 'Alquiler', amount: '650', category: 'housing', next: '2026-01-31', frequency: 'monthly' }, 'Alquiler']];
    for (const [view, values, text] of views) {
      await showView(session, view);
      await press(session, `add:${view}`);
      await fillForm(session, values);
      await save(session);
      assert.ok((await session.evaluate(shown)).includes(text), view);
    }

    const ledgerNow = await stored();
    const { transactions, budgets, goals, recurring, categories } = ledgerNow;
    assert.deepEqual(categories.at(-1), { id: freelance, name: 'Freelance', type: 'income', color: '#aa3366', symbol: 'goals' });
    assert.deepEqual(Object.keys(categories.at(-1)), ['id', 'name', 'type', 'color', 'symbol']);
    const order = ['id', 'type', 'description', 'amount', 'account', 'category', 'destination', 'date', 'notes'];
    assert.deepEqual(transactions.map((record) => Object.keys(record)), [order, order, order]);
    assert.deepEqual(transactions.map(({ id, ...rest }) => rest), [
      { type: 'income', description: 'Factura 12', amount: 80000, account: bank, category: freelance, destination: '', date: today(), notes: '  pagada  ' },
      { type: 'expense', description: 'Supermercado', amount: 4530, account: cash, category: 'food', destination: '', date: '2024-02-29', notes: '' },
      { type: 'transfer', description: 'A la cartera', amount: 6000, account: bank, category: '', destination: cash, date: today(), notes: '' },
    ]);
    assert.deepEqual(budgets.map(({ id, ...rest }) => [Object.keys(rest), rest]), [[['category', 'limit'], { category: 'housing', limit: 70000 }]]);
    assert.deepEqual(goals.map(({ id, ...rest }) => [Object.keys(rest), rest]), [[['name', 'target', 'saved'], { name: 'Vacaciones', target: 200000, saved: 0 }]]);
    assert.deepEqual(recurring.map(({ id, ...rest }) => rest), [{ type: 'expense', description: 'Alquiler', amount: 65000, account: bank,
      category: 'housing', destination: '', next: '2026-01-31', frequency: 'monthly', anchor: 31 }]);
    assert.deepEqual(Object.keys(recurring[0]), ['id', 'type', 'description', 'amount', 'account', 'category', 'destination', 'next', 'frequency', 'anchor']);
  });

  await t.test('a double click edits a row in its place; its context menu duplicates it with today\'s date', async () => {
    const before = await stored();
    const [income, expense, transfer] = before.transactions;
    await showView(session, 'transactions');
    await session.evaluate((id) => document.querySelector(`tr[data-row="${id}"] td:nth-child(3)`)
      .dispatchEvent(new MouseEvent('dblclick', { bubbles: true })), transfer.id);
    await session.waitFor(() => document.getElementById('modal').open);
    assert.equal(await session.evaluate(() => document.getElementById('modalTitle').textContent), 'Editar · Movimientos');
    await fillForm(session, { amount: '61.10', description: 'Al monedero' });
    await save(session);
    assert.ok((await session.evaluate(shown)).includes('Al monedero'));
    await session.evaluate((id) => document.querySelector(`tr[data-row="${id}"] td:nth-child(3)`)
      .dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 300, clientY: 300 })), income.id);
    await session.click(`body > .context [data-action="duplicate:transactions:${income.id}"]`);
    await session.waitFor(() => document.getElementById('modal').open);
    assert.equal(await session.evaluate(() => document.getElementById('modalTitle').textContent), 'Añadir · Movimientos');
    await save(session);
    const after = (await stored()).transactions;
    assert.deepEqual(after.slice(0, 3), [income, expense, { ...transfer, amount: 6110, description: 'Al monedero' }]);
    const { id, ...duplicate } = after[3];
    const { id: sourceId, ...source } = income;
    assert.ok(uuid.test(id) && id !== sourceId);
    assert.deepEqual(duplicate, { ...source, date: today() });
    assert.equal(await session.evaluate((id) => document.querySelectorAll(`tr[data-row="${id}"]`).length, id), 1);
  });

  await t.test('a confirmed deletion removes exactly that record, and the view drops it', async () => {
    const before = await stored();
    session.answerConfirm(true);
    await showView(session, 'goals');
    await session.click(`#content [data-action="delete:goals:${before.goals[0].id}"]`);
    await session.waitFor(() => document.getElementById('status').textContent === 'Datos guardados' && state.goals.length === 0);
    assert.equal((await session.evaluate(shown)).includes('Vacaciones'), false);
    assert.deepEqual(await stored(), { ...before, goals: [] });
  });

  await t.test('a reload shows exactly what was saved', async () => {
    const before = await session.evaluate(() => state);
    assert.deepEqual(await stored(), before);
    await reloadLedgerPage(session);
    assert.deepEqual(await session.evaluate(() => state), before);
    assert.deepEqual(pageErrors(session), []);
  });
});

/** A ledger for the form's fillings: a rule with anchor 31 and a category with a symbol the form does not offer. */
function fillingLedger() {
  const d = ledger();
  d.categories.push({ id: 'odd', name: 'Raro', type: 'expense', color: '#ABCDEF', symbol: 'trash' });
  d.transactions.push({ id: 't1', date: '2024-05-02', type: 'expense', description: 'Pan', amount: 250, account: 'box', category: 'food', destination: '', notes: 'n' });
  d.recurring.push({ id: 'r1', type: 'expense', description: 'Gym', amount: 3000, account: 'main', category: 'food', destination: '', next: '2026-04-30', frequency: 'monthly', anchor: 31 });
  return d;
}

test('what the form shows and keeps', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  await startFrom(session, fillingLedger());

  await t.test('each collection\'s controls, labels and defaults, in form order', async () => {
    const cases = [
      ['add:accounts', 'Add · Accounts', [['name', '', false], ['type', 'bank', false], ['initial', '0.00', false]],
        ['Name', 'Type', 'Opening balance']],
      ['add:categories', 'Add · Categories', [['name', '', false], ['type', 'expense', false], ['color', '#159d88', false], ['symbol', 'categories', false]],
        ['Name', 'Type', 'Color', 'Icon']],
      ['add:budgets', 'Add · Budgets', [['category', 'food', false], ['limit', '0.00', false]], ['Category', 'Monthly limit']],
      ['add:goals', 'Add · Savings goals', [['name', '', false], ['target', '0.00', false], ['progress', '0.00', false]], ['Name', 'Target', 'Saved']],
      ['add:transactions', 'Add · Transactions', [['type', 'expense', false], ['description', '', false], ['amount', '0.00', false],
        ['account', 'main', false], ['category', 'food', false], ['destination', 'main', true], ['date', today(), false], ['notes', '', false]],
        ['Type', 'Description', 'Amount', 'Account', 'Category', 'Date', 'Notes']],
      ['add:recurring', 'Add · Recurring', [['type', 'expense', false], ['description', '', false], ['amount', '0.00', false],
        ['account', 'main', false], ['category', 'food', false], ['destination', 'main', true], ['next', today(), false], ['frequency', 'monthly', false]],
        ['Type', 'Description', 'Amount', 'Account', 'Category', 'Next date', 'Frequency']],
      ['edit:transactions:t1', 'Edit · Transactions', [['type', 'expense', false], ['description', 'Pan', false], ['amount', '2.50', false],
        ['account', 'box', false], ['category', 'food', false], ['destination', 'main', true], ['date', '2024-05-02', false], ['notes', 'n', false]], null],
      // A record deleted in the meantime: the defaults under the edit title.
      ['edit:accounts:gone', 'Edit · Accounts', [['name', '', false], ['type', 'bank', false], ['initial', '0.00', false]], null],
    ];
    for (const [actionString, title, controls, labels] of cases) {
      await openForm(session, actionString);
      assert.equal(await session.evaluate(() => document.getElementById('modalTitle').textContent), title);
      assert.deepEqual(await session.evaluate(formControls), controls, actionString);
      if (labels) {
        assert.deepEqual((await session.evaluate(formLabels)).filter(([, shown]) => shown).map(([text]) => text), labels, actionString);
      }
      // The first control has the focus.
      assert.equal(await session.evaluate(() => document.activeElement.name), controls[0][0]);
      await session.click('#cancel');
    }
  });

  await t.test('the type lists and the category survive a switch only within their type', async () => {
    await openForm(session, 'add:transactions');
    const options = (name) => session.evaluate((n) => [...document.querySelectorAll(`#fields [name="${n}"] option`)].map((o) => [o.value, o.textContent]), name);
    assert.deepEqual(await options('type'), [['income', 'Income'], ['expense', 'Expenses'], ['transfer', 'Transfer']]);
    assert.deepEqual(await options('category'), [['food', 'Groceries'], ['odd', 'Raro']]);
    const steps = [
      [{ category: 'odd' }, 'odd'],
      [{ type: 'income' }, 'salary'],
      [{ type: 'expense' }, 'food'],
      [{ category: 'odd', type: 'transfer' }, ''],
      [{ type: 'expense' }, 'food'],
    ];
    for (const [values, category] of steps) {
      await fillForm(session, values);
      const controls = Object.fromEntries((await session.evaluate(formControls)).map(([name, value, disabled]) => [name, [value, disabled]]));
      const transfer = controls.type[0] === 'transfer';
      assert.deepEqual([controls.category, controls.destination[1]], [[category, transfer], !transfer], JSON.stringify(values));
      // What is hidden is not drawn at all, and what is shown is.
      const shown = Object.fromEntries(await session.evaluate(formLabels));
      assert.deepEqual([shown.Category, shown['Destination account']], [!transfer, transfer]);
    }
    await session.click('#cancel');
    await openForm(session, 'add:recurring');
    assert.deepEqual(await options('type'), [['income', 'Income'], ['expense', 'Expenses']]);
    assert.equal(Object.fromEntries(await session.evaluate(formLabels))['Destination account'], false);
    await session.click('#cancel');
  });

  await t.test('a default category edited in English shows and keeps its Spanish name, without the English one', async () => {
    await openForm(session, 'edit:categories:food');
    assert.deepEqual(await session.evaluate(formControls), [['name', 'Alimentación', false], ['type', 'expense', false],
      ['color', '#159d88', false], ['symbol', 'categories', false]]);
    await session.click('#save');
    await session.waitFor(() => document.getElementById('status').textContent === 'Data saved');
    assert.deepEqual((await session.evaluate(readDatabase)).state.categories[1],
      { id: 'food', name: 'Alimentación', type: 'expense', color: '#159d88', symbol: 'categories' });
    await openForm(session, 'add:budgets');
    assert.equal(await session.evaluate(() => document.querySelector('#fields [name=category] option').textContent), 'Alimentación');
    await session.click('#cancel');
  });

  await t.test('a symbol the form does not offer shows the first choice, which is saved', async () => {
    await openForm(session, 'edit:categories:odd');
    assert.deepEqual(await session.evaluate(formControls), [['name', 'Raro', false], ['type', 'expense', false],
      ['color', '#abcdef', false], ['symbol', 'categories', false]]);
    await session.click('#save');
    await session.waitFor(() => !document.getElementById('modal').open);
    assert.deepEqual(await session.evaluate(() => state.categories.at(-1)),
      { id: 'odd', name: 'Raro', type: 'expense', color: '#abcdef', symbol: 'categories' });
  });

  await t.test('a rule keeps its anchor until its next date or frequency changes', async () => {
    const cases = [
      [{ amount: '31' }, '2026-04-30', 'monthly', 31],
      [{ frequency: 'yearly' }, '2026-04-30', 'yearly', 30],
      [{ amount: '32' }, '2026-04-30', 'yearly', 30],
      [{ next: '2026-05-07' }, '2026-05-07', 'yearly', 7],
    ];
    for (const [values, next, frequency, anchor] of cases) {
      await openForm(session, 'edit:recurring:r1');
      await fillForm(session, values);
      await session.click('#save');
      await session.waitFor(() => !document.getElementById('modal').open);
      const rule = await session.evaluate(() => state.recurring[0]);
      assert.deepEqual([rule.next, rule.frequency, rule.anchor], [next, frequency, anchor], JSON.stringify(values));
    }
  });

  await t.test('Escape and the X close the form without saving', async () => {
    const before = await session.evaluate(() => JSON.stringify(state));
    for (const close of [() => session.press('Escape'), () => session.click('#close')]) {
      await openForm(session, 'edit:transactions:t1');
      await fillForm(session, { description: 'Changed' });
      await close();
      assert.deepEqual([await session.evaluate(() => document.getElementById('modal').open), await session.evaluate(() => JSON.stringify(state))], [false, before]);
    }
  });

  await t.test('markup typed into a field is stored as typed and shown as plain text', async () => {
    const name = '<img src=x onerror="window.ran=1">&amp;';
    const description = '<script>window.ran=2</script>"\'';
    await openForm(session, 'add:accounts');
    await fillForm(session, { name });
    await session.click('#save');
    await session.waitFor(() => !document.getElementById('modal').open);
    await openForm(session, 'add:transactions');
    await fillForm(session, { description, amount: '1' });
    const shown = await session.evaluate(() => [...document.querySelectorAll('#fields [name=account] option')].at(-1).textContent);
    await session.click('#save');
    await session.waitFor(() => document.getElementById('status').textContent === 'Data saved');
    await openForm(session, `edit:transactions:${await session.evaluate(() => state.transactions.at(-1).id)}`);
    assert.equal(await session.evaluate(() => document.querySelector('#fields [name=description]').value), description);
    await session.click('#cancel');
    const stored = (await session.evaluate(readDatabase)).state;
    assert.deepEqual([shown, stored.accounts.at(-1).name, stored.transactions.at(-1).description], [name, name, description]);
    assert.equal(await session.evaluate(() => window.ran), undefined);
    assert.deepEqual(pageErrors(session), []);
  });
});

test('texts with line breaks survive an edit that leaves them alone', async (t) => {
  const session = await openLedgerPage(t, { language: 'es-ES' });
  const d = ledger();
  d.accounts.push({ id: 'lines', name: 'Cuenta\r\ncorriente', kind: 'bank', initial: 0 });
  d.categories.push({ id: 'garden', name: 'Casa\rjardín', en: 'Home\rgarden', type: 'expense', color: '#aa3366', symbol: 'categories' });
  d.goals.push({ id: 'trip', name: 'Viaje\nRoma\n', target: 100000, saved: 0 });
  d.transactions.push({ id: 'rent', date: '2024-05-02', type: 'expense', description: 'Rent\r\nDecember', amount: 90000,
    account: 'main', category: 'food', destination: '', notes: 'line1\nline2' });
  d.recurring.push({ id: 'gym', type: 'expense', description: 'Gym\n\nmonthly', amount: 3000, account: 'main', category: 'food',
    destination: '', next: '2026-04-30', frequency: 'monthly', anchor: 30 });
  await startFrom(session, d);
  /** The record in memory and as stored. */
  const kept = async (collection, id) => [await session.evaluate(([c, i]) => state[c].find((x) => x.id === i), [collection, id]),
    (await session.evaluate(readDatabase)).state[collection].find((x) => x.id === id)];

  await t.test('each line break shows as one blank, and a change elsewhere keeps the stored text', async () => {
    // action, the texts the form shows, what is changed, the record saved (the collection's last
    // one for a duplicate). An edited category still loses its English name.
    const cases = [
      ['edit:accounts:lines', { name: 'Cuenta corriente' }, { initial: '12.34' },
        { id: 'lines', name: 'Cuenta\r\ncorriente', kind: 'bank', initial: 1234 }],
      ['edit:categories:garden', { name: 'Casa jardín' }, { color: '#112233' },
        { id: 'garden', name: 'Casa\rjardín', type: 'expense', color: '#112233', symbol: 'categories' }],
      ['edit:goals:trip', { name: 'Viaje Roma ' }, { progress: '5' },
        { id: 'trip', name: 'Viaje\nRoma\n', target: 100000, saved: 500 }],
      ['edit:transactions:rent', { description: 'Rent December', notes: 'line1 line2' }, { amount: '950' },
        { id: 'rent', type: 'expense', description: 'Rent\r\nDecember', amount: 95000, account: 'main', category: 'food',
          destination: '', date: '2024-05-02', notes: 'line1\nline2' }],
      ['edit:recurring:gym', { description: 'Gym  monthly' }, { amount: '31' },
        { id: 'gym', type: 'expense', description: 'Gym\n\nmonthly', amount: 3100, account: 'main', category: 'food',
          destination: '', next: '2026-04-30', frequency: 'monthly', anchor: 30 }],
      ['duplicate:transactions:rent', { description: 'Rent December', notes: 'line1 line2' }, { amount: '1' },
        { type: 'expense', description: 'Rent\r\nDecember', amount: 100, account: 'main', category: 'food',
          destination: '', date: today(), notes: 'line1\nline2' }],
    ];
    for (const [actionString, texts, change, saved] of cases) {
      await openForm(session, actionString);
      const controls = Object.fromEntries((await session.evaluate(formControls)).map(([name, value]) => [name, value]));
      assert.deepEqual(Object.fromEntries(Object.keys(texts).map((name) => [name, controls[name]])), texts, actionString);
      await fillForm(session, change);
      await save(session);
      const [collection, id] = actionString.split(':').slice(1);
      const [inMemory, stored] = await kept(collection, saved.id ?? await session.evaluate((c) => state[c].at(-1).id, collection));
      if (!saved.id) assert.notEqual(inMemory.id, id);
      const { id: _, ...fields } = inMemory;
      assert.deepEqual([saved.id ? inMemory : fields, stored], [saved, inMemory], actionString);
    }
  });

  await t.test('a text the user changed is saved as it is shown', async () => {
    await openForm(session, 'edit:transactions:rent');
    await fillForm(session, { description: 'Rent December paid' });
    await save(session);
    const [inMemory, stored] = await kept('transactions', 'rent');
    assert.deepEqual([inMemory.description, inMemory.notes], ['Rent December paid', 'line1\nline2']);
    assert.deepEqual(stored, inMemory);
    assert.deepEqual(pageErrors(session), []);
  });
});

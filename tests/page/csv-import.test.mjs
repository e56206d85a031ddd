// The CSV import: header and row rules with their messages, accounts and categories found or
// created by name, duplicate screening, the two questions, the one write and the swap after it.
// The file chooser comes with file intake; until then the import is started with its text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  ledger, openLedgerPage, readDatabase, startFrom, writeControlScript, statusAndNotice,
} from './ledger-storage.mjs';

const header = 'date,type,account,category,description,amount';
const csv = (...lines) => lines.join('\r\n');

/** The fixture: Main and Box, two accounts named Twin, and categories that share names. */
function fixture(lang = 'en') {
  const start = ledger({ lang });
  start.accounts.push({ id: 'twin1', name: 'Twin', kind: 'bank', initial: 0 }, { id: 'twin2', name: 'Twin', kind: 'cash', initial: 0 });
  start.categories.push(
    { id: 'dup1', name: 'Dup', type: 'expense', color: '#159d88', symbol: 'categories' },
    { id: 'dup2', name: 'Otro', en: 'Dup', type: 'expense', color: '#159d88', symbol: 'categories' },
    { id: 'dupIncome', name: 'Dup', type: 'income', color: '#159d88', symbol: 'categories' },
    { id: 'same', name: 'Same', en: 'Same', type: 'expense', color: '#159d88', symbol: 'categories' },
  );
  start.transactions = [{ id: 'old', date: '2024-01-05', type: 'expense', account: 'main', category: 'food',
    description: 'Bread', amount: 250, destination: '', notes: '' }];
  return start;
}

/** In the page: the outcome of preparing each text against the ledger in memory, in `language`. */
function prepareAll([texts, language]) {
  state.settings.lang = language;
  return texts.map((text) => {
    try {
      const { draft, pending, duplicates } = prepareCSV(text);
      return { accounts: draft.accounts.length, pending: pending.length, duplicates };
    } catch (error) {
      return error.message;
    }
  });
}

const refusals = [
  ['an empty file', '', 'invalid'],
  ['blank lines only', '\r\n,,,\r\n\r\n', 'invalid'],
  ['a repeated header name', `${header},date`, 'invalid'],
  ['two empty header names', `${header},,`, 'invalid'],
  ['a missing required column', 'date,type,account,category,description', 'invalid'],
  ['a required name with a capital letter', 'Date,type,account,category,description,amount', 'invalid'],
  ['a required name with a space', 'date ,type,account,category,description,amount', 'invalid'],
  ['a row with one field too many, even empty', csv(header, '2024-03-01,expense,Main,Groceries,x,1,'), 'invalid'],
  ['a row with one field too few', csv(header, '2024-03-01,expense,Main,Groceries,x'), 'invalid'],
  ['a date that names no day', csv(header, '2024-02-30,expense,Main,Groceries,x,1'), 'invalid'],
  ['a date in another notation', csv(header, '01/03/2024,expense,Main,Groceries,x,1'), 'invalid'],
  ['a type with a capital letter', csv(header, '2024-03-01,Expense,Main,Groceries,x,1'), 'invalid'],
  ['an unknown type', csv(header, '2024-03-01,refund,Main,Groceries,x,1'), 'invalid'],
  ['a blank description', csv(header, '2024-03-01,expense,Main,Groceries,\u3000 \u00a0,1'), 'invalid'],
  ...['"2,50"', '2.505', '1e3', '+3', '-3', '0', '0.00', '.5', '5.', '" 2"', '"2 "', '', '10000000000.01'].map((amount) =>
    [`the amount ${amount || '(empty)'}`, csv(header, `2024-03-01,expense,Main,Groceries,x,${amount}`), 'invalid']),
  ['a blank account name', csv(header, '2024-03-01,expense,"  ",Groceries,x,1'), 'invalid'],
  ['an account name over 1000 characters', csv(header, `2024-03-01,expense,${'a'.repeat(1001)},Groceries,x,1`), 'invalid'],
  ['a transfer in a file without destination', csv(header, '2024-03-01,transfer,Main,,x,1'), 'invalid'],
  ['a transfer with a blank destination', csv(`${header},destination`, '2024-03-01,transfer,Main,,x,1, '), 'invalid'],
  ['a transfer to its own new account', csv(`${header},destination`, '2024-03-01,transfer,New,,x,1,New'), 'invalid'],
  ['a blank category', csv(header, '2024-03-01,expense,Main,\t,x,1'), 'invalid'],
  ['an account name two accounts have', csv(header, '2024-03-01,expense,Twin,Groceries,x,1'), 'account'],
  ['a destination name two accounts have', csv(`${header},destination`, '2024-03-01,transfer,Main,,x,1,Twin'), 'account'],
  ['a category name of one and English name of another', csv(header, '2024-03-01,expense,Main,Dup,x,1'), 'category'],
  ['the first bad row decides the message', csv(header, '2024-03-01,expense,Main,Dup,x,1', '2024-13-01,expense,Main,Groceries,x,1'), 'category'],
  ['the first bad row decides the message, the other way round', csv(header, '2024-13-01,expense,Main,Dup,x,1', '2024-03-01,expense,Twin,Groceries,x,1'), 'invalid'],
];

const messages = {
  en: { invalid: 'Invalid data', account: 'Ambiguous account name: Twin', category: 'Ambiguous category: Dup' },
  es: { invalid: 'Datos no válidos', account: 'Nombre de cuenta ambiguo: Twin', category: 'Categoría ambigua: Dup' },
};

/** In the page: runs the import of `text` and reports its outcome as data. */
function runImport(text) {
  document.getElementById('toast').textContent = '';
  return importCSV(text).then((value) => ({ value }), (error) => ({ error: error.message }));
}

/** Everything an import may change: the ledger, the view state, the drawn content and the lines. */
function look() {
  return {
    state: JSON.stringify(state),
    accepted: JSON.stringify(accepted),
    view: [page, period, query, filterType, filterAccount, sort, ascending, [...selected], reportYear, revision],
    content: document.getElementById('content').innerHTML,
    status: document.getElementById('status').textContent,
    notice: getComputedStyle(document.getElementById('toast')).display === 'none' ? '' : document.getElementById('toast').textContent,
  };
}

test('refusals', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  await startFrom(session, fixture());
  for (const language of ['en', 'es']) {
    await t.test(`each refusal with its message (${language})`, async () => {
      const seen = await session.evaluate(prepareAll, [refusals.map(([, text]) => text), language]);
      assert.deepEqual(seen.map((outcome, i) => [refusals[i][0], outcome]),
        refusals.map(([name, , kind]) => [name, messages[language][kind]]));
    });
  }

  await t.test('more than 100000 data rows are refused; 100000 are read', async () => {
    const seen = await session.evaluate(() => {
      state.settings.lang = 'en';
      const row = '\r\n2024-03-01,expense,Main,Groceries,x,1';
      const outcome = (text) => {
        try {
          return prepareCSV(text).pending.length;
        } catch (error) {
          return error.message;
        }
      };
      return [outcome('date,type,account,category,description,amount' + row.repeat(100001)),
        outcome('date,type,account,category,description,amount' + row.repeat(100000))];
    });
    assert.deepEqual(seen, ['Invalid data', 100000]);
  });

  await t.test('refusals leave the ledger in memory untouched', async () => {
    await session.evaluate(() => { state.settings.lang = 'en'; });
    assert.equal(await session.evaluate(() => JSON.stringify(state) === JSON.stringify(accepted)), true);
  });
});

/** In the page: the prepared import of `text`, with ids shown as names where the ledger's are new. */
function prepared(text) {
  const { draft, pending, duplicates } = prepareCSV(text);
  const known = new Set([...state.accounts, ...state.categories].map((record) => record.id));
  const name = (id) => (id === '' || known.has(id) ? id : `new:${[...draft.accounts, ...draft.categories].find((r) => r.id === id).name}`);
  return {
    accounts: draft.accounts.filter((a) => !known.has(a.id)).map(({ id, ...rest }) => rest),
    categories: draft.categories.filter((c) => !known.has(c.id)).map(({ id, ...rest }) => rest),
    rows: pending.map(({ record, duplicate }) => ({ ...record, id: typeof record.id, account: name(record.account),
      category: name(record.category), destination: name(record.destination), duplicate })),
    keys: Object.keys(pending[0]?.record ?? {}),
    duplicates,
    transactions: draft.transactions.length,
  };
}

test('rows to records', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  await startFrom(session, fixture());
  const row = (date, type, account, category, description, amount, extra = {}) =>
    ({ id: 'string', date, type, account, category, description, amount, destination: '', notes: '', duplicate: false, ...extra });

  await t.test('columns in any order, without notes, with another column; blank lines before the header', async () => {
    const seen = await session.evaluate(prepared, csv('', ',,', 'amount,memo,description,category,account,type,date',
      '2.5,ignored,Lunch,Groceries,Main,expense,2024-03-01', '07,,Pay,Salary,Box,income,2024-03-02', '2.50,,Lunch,Same,Main,expense,2024-03-03'));
    assert.deepEqual(seen, {
      accounts: [], categories: [], duplicates: 0, transactions: 1,
      keys: ['id', 'date', 'type', 'account', 'category', 'description', 'amount', 'destination', 'notes'],
      rows: [row('2024-03-01', 'expense', 'main', 'food', 'Lunch', 250), row('2024-03-02', 'income', 'box', 'salary', 'Pay', 700),
        row('2024-03-03', 'expense', 'main', 'same', 'Lunch', 250)],
    });
  });

  await t.test('names are matched exactly and created once when missing', async () => {
    const seen = await session.evaluate(prepared, csv(`${header},destination,notes`,
      '2024-03-01,expense,Main,Groceries,a,1,,n1',
      '2024-03-02,income,Main,Groceries,b,1,,',
      '2024-03-03,income,Main,Groceries,c,1,,',
      '2024-03-04,expense, Main,Alimentación,d,1,,',
      '2024-03-05,transfer, Main,ignored,e,1,Savings,',
      '2024-03-06,transfer,Savings,,f,1,Main,',
      '2024-03-07,expense,Main,groceries,g,1,Box,',
      '2024-03-08,income,Main,Dup,h,1,,'));
    assert.deepEqual(seen.accounts, [
      { name: ' Main', kind: 'bank', initial: 0 }, { name: 'Savings', kind: 'bank', initial: 0 }]);
    assert.deepEqual(seen.categories, [
      { name: 'Groceries', type: 'income', color: '#159d88', symbol: 'categories' },
      { name: 'groceries', type: 'expense', color: '#159d88', symbol: 'categories' }]);
    assert.deepEqual(seen.rows, [
      row('2024-03-01', 'expense', 'main', 'food', 'a', 100, { notes: 'n1' }),
      row('2024-03-02', 'income', 'main', 'new:Groceries', 'b', 100),
      row('2024-03-03', 'income', 'main', 'new:Groceries', 'c', 100),
      row('2024-03-04', 'expense', 'new: Main', 'food', 'd', 100),
      row('2024-03-05', 'transfer', 'new: Main', '', 'e', 100, { destination: 'new:Savings' }),
      row('2024-03-06', 'transfer', 'new:Savings', '', 'f', 100, { destination: 'main' }),
      row('2024-03-07', 'expense', 'main', 'new:groceries', 'g', 100),
      row('2024-03-08', 'income', 'main', 'dupIncome', 'h', 100),
    ]);
  });

  await t.test('rows matching the ledger or an earlier row are flagged', async () => {
    const seen = await session.evaluate(prepared, csv(`${header},notes`,
      '2024-01-05,expense,Main,Groceries,Bread,2.50,',
      '2024-01-05,expense,Main,Groceries,Bread,2.50,',
      '2024-01-05,expense,Main,Groceries,Bread,2.50,again',
      '2024-01-05,expense,Main,Groceries,Bread,2.50,again',
      '2024-01-05,expense,Main,Alimentación,Bread,2.5,again'));
    assert.deepEqual(seen.rows.map((r) => r.duplicate), [true, true, false, true, true]);
    assert.equal(seen.duplicates, 4);
  });

  await t.test('the apostrophe of the formula guard is removed once, and only before formula-like text', async () => {
    const seen = await session.evaluate(prepared, csv(`${header},notes`,
      `2024-03-01,expense,"'=Main",'@Food,'-5,1,"''=x"`,
      `2024-03-01,expense,'Main,'Groceries,'plain,1,"' =x"`,
      `2024-03-01,expense,Main,Groceries,"'\tTab",1,'`));
    assert.deepEqual(seen.rows.map((r) => [r.account, r.category, r.description, r.notes]), [
      ['new:=Main', 'new:@Food', '-5', "'=x"],
      ["new:'Main", "new:'Groceries", "'plain", ' =x'],
      ['main', 'food', '\tTab', "'"],
    ]);
  });
});

test('importing', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', init: writeControlScript });
  const file = csv(`${header},notes`,
    '2024-03-10,expense,Main,Groceries,Lunch,12.00,',
    '2024-01-05,expense,Main,Groceries,Bread,2.50,',
    '2024-01-20,income,Main,Salary,Pay,1000,',
    '2024-01-20,income,Main,Salary,Pay,1000,',
    '2024-02-01,expense,Cash box,Fun,Film,8,');
  const start = async (lang = 'en') => {
    await startFrom(session, fixture(lang));
    // A view state that the import must reset or keep.
    await session.evaluate(() => {
      page = 'accounts';
      period = '2020-05';
      query = 'q';
      filterType = 'income';
      filterAccount = 'main';
      sort = 'amount';
      ascending = true;
      selected.add('old');
      reportYear = true;
      render();
    });
    session.questions.length = 0;
    return session.evaluate(look);
  };
  const matching = '2 matching transactions (existing or repeated in the file). Skip them? Cancel allows you to keep them if they are distinct operations.';

  const answers = [
    ['skipping the flagged rows', [true, true], 3, ['Lunch', 'Pay', 'Film']],
    ['keeping the flagged rows', [false, true], 5, ['Lunch', 'Bread', 'Pay', 'Pay', 'Film']],
  ];
  for (const [name, reply, count, descriptions] of answers) {
    await t.test(`${name}: one write, then the transactions view at the first row's month`, async () => {
      const before = await start();
      const puts = await session.evaluate(() => window.writeControl.puts);
      session.answerConfirm(...reply);
      assert.deepEqual(await session.evaluate(runImport, file), { value: true });
      assert.deepEqual(session.questions, [matching, `Import ${count} transactions?`]);
      const after = await session.evaluate(look);
      const state = JSON.parse(after.state);
      assert.deepEqual(state.transactions.slice(1).map((x) => x.description), descriptions);
      assert.deepEqual(state.accounts.at(-1), { ...state.accounts.at(-1), name: 'Cash box', kind: 'bank', initial: 0 });
      assert.equal(state.categories.at(-1).name, 'Fun');
      assert.equal(await session.evaluate(() => window.writeControl.puts), puts + 1);
      assert.deepEqual((await session.evaluate(readDatabase)).state, state);
      assert.equal(after.accepted, after.state);
      const revision = before.view[9] + 1;
      assert.deepEqual(after.view, ['transactions', '2024-03', '', '', '', 'amount', true, [], true, revision]);
      assert.deepEqual([after.status, after.notice], ['Data saved', `${count} transactions imported.`]);
      assert.equal(await session.evaluate(() => document.getElementById('title').textContent), 'Transactions');
    });
  }

  await t.test('the questions and the notice in Spanish', async () => {
    await start('es');
    session.answerConfirm(true, true);
    assert.deepEqual(await session.evaluate(runImport, file), { value: true });
    assert.deepEqual(session.questions, [
      '2 movimientos coincidentes (existentes o repetidos en el archivo). ¿Omitirlos? Cancelar permite conservarlos si son operaciones distintas.',
      '¿Importar 3 movimientos?']);
    assert.equal((await session.evaluate(look)).notice, '3 movimientos importados.');
  });

  await t.test('one new transaction is still counted in the plural wording', async () => {
    await start();
    session.answerConfirm(true);
    assert.deepEqual(await session.evaluate(runImport, csv(header, '2024-02-02,expense,Main,Groceries,Tea,1')), { value: true });
    assert.deepEqual(session.questions, ['Import 1 transactions?']);
    assert.equal((await session.evaluate(look)).notice, '1 transactions imported.');
  });

  const cancels = [['after skipping', [true, false]], ['after keeping', [false, false]]];
  for (const [name, reply] of cancels) {
    await t.test(`Cancel at the final question ${name} changes nothing and says nothing`, async () => {
      const before = await start();
      const stored = await session.evaluate(readDatabase);
      session.answerConfirm(...reply);
      assert.deepEqual(await session.evaluate(runImport, file), { value: false });
      assert.equal(session.questions.length, 2);
      assert.deepEqual(await session.evaluate(look), { ...before, notice: '' });
      assert.deepEqual(await session.evaluate(readDatabase), stored);
    });
  }

  const nothingNew = [
    ['a file with the header only', header, []],
    ['skipping when every row is flagged', csv(header, '2024-01-05,expense,Main,Groceries,Bread,2.50', '2024-01-05,expense,Main,Alimentación,Bread,2.50'),
      ['2 matching transactions (existing or repeated in the file). Skip them? Cancel allows you to keep them if they are distinct operations.']],
  ];
  for (const [name, text, questions] of nothingNew) {
    await t.test(`${name}: nothing new to import, and no change`, async () => {
      const before = await start();
      session.answerConfirm(true);
      assert.deepEqual(await session.evaluate(runImport, text), { value: false });
      assert.deepEqual(session.questions, questions);
      assert.deepEqual(await session.evaluate(look), { ...before, notice: 'No new transactions to import.' });
    });
  }

  const failures = [
    ['a refused row', csv(header, '2024-03-01,expense,Main,Groceries,x,1', '2024-03-01,expense,Twin,Groceries,x,1'),
      () => {}, 'Ambiguous account name: Twin', 0],
    ['a ledger that fails validation: a description over 1000 characters', csv(header, `2024-03-01,expense,Main,Groceries,${'d'.repeat(1001)},1`),
      () => {}, 'Invalid data', 0],
    ['blocked storage, once the final question is answered', csv(header, '2024-03-01,expense,Main,Groceries,x,1'),
      () => { storageBlocked = true; }, 'Could not save. Export a backup.', 1],
    ['a failed write', csv(header, '2024-03-01,expense,Main,Groceries,x,1'),
      () => { window.writeControl.mode = 'fail'; }, null, 1],
  ];
  for (const [name, text, breakIt, message, questions] of failures) {
    await t.test(`${name}: refused, and memory, storage and view stay as they were`, async () => {
      const before = await start();
      const stored = await session.evaluate(readDatabase);
      await session.evaluate(breakIt);
      session.answerConfirm(true);
      const outcome = await session.evaluate(runImport, text);
      await session.evaluate(() => { storageBlocked = false; window.writeControl.mode = 'pass'; });
      // A failed write gives the storage's own words, which differ between engines.
      if (message) assert.deepEqual(outcome, { error: message });
      else assert.match(outcome.error, /\S/);
      assert.equal(session.questions.length, questions);
      assert.deepEqual(await session.evaluate(look), { ...before, notice: '' });
      assert.deepEqual(await session.evaluate(readDatabase), stored);
    });
  }

  await t.test('the import waits for queued saves before it writes', async () => {
    await start();
    await session.evaluate(() => { window.writeControl.mode = 'hold'; });
    await session.click('#theme');
    await session.waitFor(() => window.writeControl.held.length === 1);
    session.answerConfirm(true);
    await session.evaluate((text) => { window.importing = importCSV(text); }, csv(header, '2024-03-01,expense,Main,Groceries,x,1'));
    // The queued theme change is written first; then the import's write follows it.
    assert.equal(await session.evaluate(() => window.writeControl.puts), 1);
    await session.evaluate(() => { window.writeControl.mode = 'pass'; window.writeControl.release(true); });
    assert.equal(await session.evaluate(() => window.importing), true);
    const { state } = await session.evaluate(readDatabase);
    assert.deepEqual([state.settings.theme, state.transactions.length], ['dark', 2]);
    assert.equal(await session.evaluate(() => document.getElementById('status').textContent), 'Data saved');
  });
});

// Export and import together: a file exported and imported again gives the same transactions,
// every text survives the formula guard exactly, and malformed or hostile files are refused with a
// clear message or imported as plain text, never half-changing the ledger.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc from 'fast-check';
import { ledger, openLedgerPage, readDatabase, startFrom } from './ledger-storage.mjs';

/** In the page: the transactions of the ledger in memory with names in place of ids. */
function namedTransactions() {
  return state.transactions.map((x) => [x.date, x.type, accname(x.account), x.type === 'transfer' ? '' : catname(x.category),
    x.description, x.amount, x.destination ? accname(x.destination) : '', x.notes]);
}

/** Init script: `runImport(text)` in the page runs the import and reports its outcome as data. */
function installImportRunner() {
  window.runImport = (text) => {
    document.getElementById('toast').textContent = '';
    return importCSV(text).then((value) => ({ value }), (error) => ({ error: error.message }));
  };
}
const runImport = (text) => window.runImport(text);

function emptyLedger() {
  const start = ledger({ lang: 'en' });
  start.accounts = [];
  return start;
}

test('an exported file imported again', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', init: installImportRunner });
  const start = ledger({ lang: 'en' });
  start.accounts.push({ id: 'evil', name: '=HYPERLINK("x")', kind: 'bank', initial: 0 }, { id: 'quote', name: "'@x", kind: 'cash', initial: 0 });
  start.categories.push({ id: 'mine', name: '-Mío', type: 'expense', color: '#159d88', symbol: 'categories' });
  const x = (id, date, type, description, amount, fields) => ({ id, date, type, description, amount, account: 'main',
    category: type === 'transfer' ? '' : 'food', destination: '', notes: '', ...fields });
  start.transactions = [
    x('a', '2024-03-05', 'expense', 'Bread, milk and "eggs"', 250, { notes: 'line one\r\nline two' }),
    x('b', '2024-03-31', 'income', '-5', 1, { account: 'quote', category: 'salary' }),
    x('c', '2024-01-10', 'transfer', '  =SUM(A1)', 1000000000000, { destination: 'evil', notes: "'=x" }),
    x('d', '2023-12-31', 'expense', '\tTab first', 10000, { category: 'mine', account: 'evil', notes: "''+1" }),
    x('e', '2024-02-01', 'expense', ' plain', 7, { notes: '@' }),
  ];
  await startFrom(session, start);
  const expected = await session.evaluate(namedTransactions);
  const { text } = await session.download(() => session.evaluate(() => action('exportAll')));

  await startFrom(session, emptyLedger());
  session.answerConfirm(true);
  session.questions.length = 0;

  await t.test('into an empty ledger: the same transactions, ids aside', async () => {
    assert.deepEqual(await session.evaluate(runImport, text), { value: true });
    assert.deepEqual(session.questions, ['Import 5 transactions?']);
    assert.deepEqual(await session.evaluate(namedTransactions), expected);
    assert.deepEqual(await session.evaluate(() => state.accounts.map((a) => a.name)), ['Main', "'@x", '=HYPERLINK("x")']);
  });

  await t.test('into the same ledger again: every row is flagged', async () => {
    session.questions.length = 0;
    assert.deepEqual(await session.evaluate(runImport, text), { value: false });
    assert.deepEqual(session.questions, [
      '5 matching transactions (existing or repeated in the file). Skip them? Cancel allows you to keep them if they are distinct operations.']);
    assert.equal(await session.evaluate(() => document.getElementById('toast').textContent), 'No new transactions to import.');
    assert.equal((await session.evaluate(readDatabase)).state.transactions.length, 5);
  });
});

/** Texts that stress the guard: apostrophes, white space, formula signs, quotes, commas and line ends. */
const guardText = fc.oneof(
  fc.string({ unit: fc.constantFrom("'", ' ', '=', '+', '-', '@', '\t', '\r', '\n', '"', ',', 'a', '1', '\u00a0', '\u3000', '\ufeff', '\u2028'), maxLength: 12 }),
  fc.string({ unit: 'grapheme', maxLength: 20 }),
  fc.string({ unit: 'binary', maxLength: 20 }),
);
/** A text that is not blank, so that the import takes it as a name or description. */
const filledText = fc.tuple(guardText, fc.constantFrom('x', 'é', '中'), guardText).map(([a, b, c]) => a + b + c);

/**
 * In the page: exports one transaction with these texts from a ledger of their own, imports the file
 * into an empty ledger and into the ledger it came from, and tells what came back.
 */
function roundTrip({ description, notes, account, category }) {
  const source = defaults();
  source.settings.lang = 'en';
  source.accounts = [{ id: 'a', name: account, kind: 'bank', initial: 0 }];
  source.categories = [{ id: 'c', name: category, type: 'expense', color: '#159d88', symbol: 'categories' }];
  source.transactions = [{ id: 't', date: '2024-03-01', type: 'expense', description, amount: 1, account: 'a', category: 'c', destination: '', notes }];
  const saved = state;
  const realDownload = download;
  let file;
  try {
    state = source;
    download = (name, text) => { file = text; };
    exportCSV(state.transactions);
    const empty = { ...source, accounts: [], categories: [], transactions: [] };
    const { draft, pending } = prepareCSV(file, empty);
    const record = pending[0].record;
    return {
      back: { description: record.description, notes: record.notes,
        account: draft.accounts.find((a) => a.id === record.account).name, category: draft.categories.find((c) => c.id === record.category).name },
      again: prepareCSV(file, source).duplicates,
      cells: parseCSV(file)[1],
    };
  } finally {
    state = saved;
    download = realDownload;
  }
}

/** What a spreadsheet would start as a formula: a sign after any white space, or a leading tab or line end. */
const formulaStart = /^[\t\n\v\f\r \u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]*[=+\-@]|^[\t\r\n]/;

test('every text comes back exactly and no cell reads as a formula', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  await fc.assert(fc.asyncProperty(
    fc.record({ description: filledText, notes: guardText, account: filledText, category: filledText }),
    async (texts) => {
      const { back, again, cells } = await session.evaluate(roundTrip, texts);
      assert.deepEqual(back, { ...texts });
      assert.equal(again, 1);
      for (const cell of cells) assert.ok(!formulaStart.test(cell), `cell ${JSON.stringify(cell)} reads as a formula`);
    }), { numRuns: 150 });
});

/** In the page: everything an import may change. */
function look() {
  return JSON.stringify([state, accepted, page, period, query, filterType, filterAccount, [...selected], revision,
    document.getElementById('content').innerHTML, document.getElementById('status').textContent]);
}

const hostileText = fc.oneof(
  fc.constantFrom('', '=HYPERLINK("http://example.com","x")', '@SUM(1+1)', '<img src=x onerror="window.ran=1">',
    '<script>window.ran=1</script>', '"', ',', '\r\n', "'=1"),
  fc.string({ maxLength: 8 }),
);
/** Mostly a good value of the column, sometimes anything. */
const column = (...good) => fc.oneof({ weight: 12, arbitrary: fc.constantFrom(...good) }, { weight: 1, arbitrary: hostileText });
const hostileRow = fc.tuple(
  column('2024-03-01', '2023-12-31'), column('expense', 'income'), column('Main', 'Box', '<b>Bold</b>', '=HYPERLINK("http://example.com")'),
  column('Groceries', 'Salary', '@SUM(1)', '<i>new</i>'), column('Lunch', '-5', '<img src=x onerror="window.ran=1">'),
  column('1.00', '12', '0.5'), fc.oneof({ weight: 12, arbitrary: fc.constant([]) }, { weight: 1, arbitrary: fc.tuple(hostileText) }),
).map(([...cells]) => cells.flat()
  .map((cell) => (/[",\r\n]/.test(cell) ? `"${cell.replaceAll('"', '""')}"` : cell)).join(','));
const hostileFile = fc.oneof(
  fc.uint8Array({ maxLength: 200 }).map((bytes) => ({ bytes: [...bytes] })),
  { weight: 2, arbitrary: fc.array(hostileRow, { maxLength: 4 })
    .map((rows) => ({ text: ['date,type,account,category,description,amount', ...rows].join('\r\n') })) },
);

test('malformed and hostile files', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', init: installImportRunner });
  await startFrom(session, ledger({ lang: 'en' }));
  session.answerConfirm(true);
  const known = ['Invalid data', 'No new transactions to import.'];

  await t.test('random bytes and random rows: a clear refusal, or a whole import, never half of one', async () => {
    await fc.assert(fc.asyncProperty(hostileFile, async (file) => {
      const before = await session.evaluate(look);
      const stored = await session.evaluate(readDatabase);
      const outcome = await session.evaluate((f) => {
        window.ran = undefined;
        return window.runImport(f.text ?? new TextDecoder().decode(new Uint8Array(f.bytes)));
      }, file);
      const notice = await session.evaluate(() => document.getElementById('toast').textContent);
      if (outcome.value === true) {
        assert.equal(notice.endsWith(' transactions imported.'), true);
        assert.deepEqual((await session.evaluate(readDatabase)).state, await session.evaluate(() => state));
      } else {
        assert.ok(outcome.value === false ? notice === known[1] : known.includes(outcome.error)
          || /^Ambiguous (account name|category): /.test(outcome.error), JSON.stringify(outcome));
        assert.equal(await session.evaluate(look), before);
        assert.deepEqual(await session.evaluate(readDatabase), stored);
      }
      assert.equal(await session.evaluate(() => window.ran), undefined);
    }), { numRuns: 60 });
  });

  // Built in the page: [rows, description, text after the last row].
  const cases = [
    ['a file of 100001 rows', [100001, 'x', '']],
    ['a description of a million characters', [1, 'd'.repeat(1000000), '']],
    ['a quoted cell of a million characters left open', [1, 'x', `,"${'d'.repeat(1000000)}`]],
  ];
  for (const [name, shape] of cases) {
    await t.test(`${name} is refused and changes nothing`, async () => {
      const before = await session.evaluate(look);
      session.questions.length = 0;
      const outcome = await session.evaluate(([rows, description, tail]) => window.runImport(
        `date,type,account,category,description,amount${`\r\n2024-03-01,expense,Main,Groceries,${description},1`.repeat(rows)}${tail}`), shape);
      assert.deepEqual(outcome, { error: 'Invalid data' });
      assert.deepEqual(session.questions, []);
      assert.equal(await session.evaluate(look), before);
    });
  }

  await t.test('formulas and markup are imported as plain text and written back guarded', async () => {
    await startFrom(session, ledger({ lang: 'en' }));
    const file = ['date,type,account,category,description,amount,notes,memo',
      `2024-03-01,expense,<b>Bold</b>,<script>window.ran=1</script>,"=HYPERLINK(""http://example.com"",""x"")",1,@SUM(1+1),${'m'.repeat(1000000)}`,
      '2024-03-02,income,Main,Salary,"<img src=x onerror=""window.ran=1"">",2,,'].join('\r\n');
    session.questions.length = 0;
    assert.deepEqual(await session.evaluate(runImport, file), { value: true });
    assert.deepEqual(await session.evaluate(namedTransactions), [
      ['2024-03-01', 'expense', '<b>Bold</b>', '<script>window.ran=1</script>', '=HYPERLINK("http://example.com","x")', 100, '', '@SUM(1+1)'],
      ['2024-03-02', 'income', 'Main', 'Salary', '<img src=x onerror="window.ran=1">', 200, '', ''],
    ]);
    // The import opened the transactions view at March, where the texts show as text.
    assert.deepEqual(await session.evaluate(() => [page, period]), ['transactions', '2024-03']);
    const shown = await session.evaluate(() => [window.ran, document.querySelectorAll('#content b, #content script, #content img').length,
      document.getElementById('content').textContent]);
    assert.deepEqual(shown.slice(0, 2), [undefined, 0]);
    for (const text of ['<img src=x onerror="window.ran=1">', '=HYPERLINK("http://example.com","x")']) assert.ok(shown[2].includes(text), text);
    const { text } = await session.download(() => session.evaluate(() => action('exportAll')));
    assert.deepEqual(text.split('\r\n').slice(1), [
      '"2024-03-01","expense","<b>Bold</b>","<script>window.ran=1</script>","\'=HYPERLINK(""http://example.com"",""x"")","1.00","","\'@SUM(1+1)"',
      '"2024-03-02","income","Main","Salary","<img src=x onerror=""window.ran=1"">","2.00","",""',
    ]);
  });
});

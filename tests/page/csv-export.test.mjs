// The CSV export: the file of a hand-built ledger byte for byte, its name and media type, and each
// way of starting an export with the list it writes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ledger, openLedgerPage, readDatabase, startFrom, statusAndNotice } from './ledger-storage.mjs';

/** Init script: keeps the media type of every blob the page turns into an address. */
function recordBlobTypes() {
  window.blobTypes = [];
  const create = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    window.blobTypes.push(blob.type);
    return create.call(URL, blob);
  };
}

function transaction(id, date, type, description, amount, fields = {}) {
  return { id, date, type, description, amount, account: 'main', category: type === 'transfer' ? '' : 'food', destination: '', notes: '', ...fields };
}

const fixture = ledger({ lang: 'en' });
fixture.accounts.push({ id: 'unnamed', name: '', kind: 'cash', initial: 0 }, { id: 'evil', name: '=HYPERLINK("x")', kind: 'bank', initial: 0 });
fixture.categories.push({ id: 'mine', name: '@Mío', type: 'expense', color: '#159d88', symbol: 'categories' });
fixture.transactions = [
  transaction('t1', '2024-03-05', 'expense', 'Bread, milk and "eggs"', 250, { notes: 'first line\r\nsecond line' }),
  transaction('t2', '2024-03-31', 'income', '-5', 1, { account: 'unnamed', category: 'salary' }),
  transaction('t3', '2024-01-10', 'transfer', '  =SUM(A1)', 1000000000000, { destination: 'box', notes: "'=x" }),
  transaction('t4', '2023-12-31', 'expense', '\tTab first', 10000, { category: 'mine', account: 'evil' }),
  transaction('t5', '2024-03-15', 'expense', ' plain', 7, { notes: 'a\n=b' }),
  transaction('t6', '2024-02-01', 'expense', '\nLine first', 99, { notes: '+1' }),
];
// Read back from an older ledger: a record without a destination member.
delete fixture.transactions[4].destination;

const header = '"date","type","account","category","description","amount","destination","notes"';
const rows = {
  t1: '"2024-03-05","expense","Main","Groceries","Bread, milk and ""eggs""","2.50","","first line\r\nsecond line"',
  t2: '"2024-03-31","income","—","Salary","\'-5","0.01","",""',
  t3: '"2024-01-10","transfer","Main","","\'  =SUM(A1)","10000000000.00","Box","\'\'=x"',
  t4: '"2023-12-31","expense","\'=HYPERLINK(""x"")","\'@Mío","\'\tTab first","100.00","",""',
  t5: '"2024-03-15","expense","Main","Groceries"," plain","0.07","","a\n=b"',
  t6: '"2024-02-01","expense","Main","Groceries","\'\nLine first","0.99","","\'+1"',
};
const file = (...ids) => `\ufeff${[header, ...ids.map((id) => rows[id])].join('\r\n')}`;

test('CSV export', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', init: recordBlobTypes });
  await startFrom(session, fixture);
  const today = await session.evaluate(() => date());

  /** The file that `trigger` makes the page download, with the media type the page gave it. */
  async function exported(trigger) {
    await session.evaluate(() => { window.blobTypes = []; });
    const { name, text } = await session.download(trigger);
    assert.equal(name, `pennaro-${today}.csv`);
    assert.deepEqual(await session.evaluate(() => window.blobTypes), ['text/csv;charset=utf-8']);
    return text;
  }

  const openFileMenu = () => session.click('#menubar > details:nth-child(1) > summary');

  await t.test('the File menu entry writes every transaction in stored order, byte for byte', async () => {
    const text = await exported(async () => {
      await openFileMenu();
      await session.click('#menubar button[data-action="exportAll"]');
    });
    assert.equal(text, file('t1', 't2', 't3', 't4', 't5', 't6'));
  });

  await t.test('category names follow the interface language; nothing else changes', async () => {
    await session.evaluate(() => { state.settings.lang = 'es'; render(); });
    const text = await exported(() => session.evaluate(() => action('exportAll')));
    await session.evaluate(() => { state.settings.lang = 'en'; render(); });
    assert.equal(text, file('t1', 't2', 't3', 't4', 't5', 't6').replaceAll('"Groceries"', '"Alimentación"').replace('"Salary"', '"Nómina"'));
  });

  const reports = [
    ['the month', '2024-03', false, ['t1', 't2', 't5']],
    ['the year of the month in year mode', '2024-03', true, ['t1', 't2', 't3', 't5', 't6']],
    ['a month without transactions: the header alone, with no line end', '2022-05', false, []],
  ];
  for (const [name, month, yearMode, ids] of reports) {
    await t.test(`exportReport writes ${name}, in stored order`, async () => {
      const text = await exported(() => session.evaluate(([p, y]) => {
        period = p;
        reportYear = y;
        action('exportReport');
      }, [month, yearMode]));
      assert.equal(text, file(...ids));
    });
  }

  await t.test('Ctrl+E outside the transactions view writes every transaction', async () => {
    await session.evaluate(() => openView('accounts'));
    const text = await exported(() => session.press('Control+e'));
    assert.equal(text, file('t1', 't2', 't3', 't4', 't5', 't6'));
  });

  await t.test('an export changes nothing and works while storage is failing', async () => {
    await session.evaluate(() => {
      storageBlocked = true;
      document.getElementById('theme').click();
    });
    await session.waitFor(() => document.getElementById('status').textContent === 'Data not saved · Export a backup');
    // The export itself shows no notice.
    await session.evaluate(() => { document.getElementById('toast').textContent = ''; });
    const before = await session.evaluate(() => [JSON.stringify(state), page, period, document.getElementById('content').innerHTML]);
    const stored = await session.evaluate(readDatabase);
    const text = await exported(() => session.evaluate(() => action('exportAll')));
    assert.equal(text, file('t1', 't2', 't3', 't4', 't5', 't6'));
    assert.deepEqual(await session.evaluate(() => [JSON.stringify(state), page, period, document.getElementById('content').innerHTML]), before);
    assert.deepEqual(await session.evaluate(readDatabase), stored);
    assert.deepEqual(await session.evaluate(statusAndNotice), { status: 'Data not saved · Export a backup', notice: '' });
  });
});

test('the formula guard and quoting of one cell', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  const cases = [
    ['=1+1', '"\'=1+1"'], ['+1', '"\'+1"'], ['-5', '"\'-5"'], ['@SUM(A1)', '"\'@SUM(A1)"'],
    ['   =x', '"\'   =x"'], ['\u00a0\u3000-x', '"\'\u00a0\u3000-x"'], ['\tx', '"\'\tx"'], ['\rx', '"\'\rx"'], ['\nx', '"\'\nx"'],
    [' x', '" x"'], ['x=1', '"x=1"'], ['a\n=b', '"a\n=b"'], ['', '""'], [null, '""'], [undefined, '""'], [12.5, '"12.5"'],
    ['say "hi"', '"say ""hi"""'], ['="x"', '"\'=""x"""'],
    // A text that begins with apostrophes before something formula-like gets one more apostrophe.
    ["'=x", '"\'\'=x"'], ["''-1", '"\'\'\'-1"'], ["'x", '"\'x"'], ["' x", '"\' x"'], ["'", '"\'"'],
    ['\u2060=x', '"\u2060=x"'], ['\ufeff=x', '"\'\ufeff=x"'],
  ];
  const seen = await session.evaluate((list) => list.map(([value]) => csvcell(value)), cases);
  assert.deepEqual(seen.map((cell, i) => [cases[i][0], cell]), cases.map(([value, cell]) => [value, cell]));
});

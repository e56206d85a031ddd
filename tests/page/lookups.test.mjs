// Pure rules: lookups, display names, period filters, sums and balances over a fixture ledger,
// and the small markup builders that the views use.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openLedgerPage } from './ledger-storage.mjs';

const fixture = {
  version: 1,
  settings: { lang: 'en', theme: 'auto', currency: 'USD', region: 'en-US', dateFormat: 'iso' },
  accounts: [
    { id: 'a1', name: 'Checking', kind: 'bank', initial: 1000 },
    { id: 'a2', name: 'Savings', kind: 'savings', initial: 0 },
    { id: 'noname', name: '', kind: 'cash', initial: -50 },
  ],
  categories: [
    { id: 'salary', name: 'Nómina', en: 'Salary', type: 'income', color: '#159d88', symbol: 'categories' },
    { id: 'mine', name: 'Mío', en: '', type: 'expense', color: '#159d88', symbol: 'edit' },
    { id: 'blank', name: '', type: 'expense', color: '#159d88', symbol: 'edit' },
  ],
  transactions: [
    { id: 't0', date: '2024-02-29', type: 'expense', description: 'before', amount: 7, account: 'a2', category: 'mine', destination: '', notes: '' },
    { id: 't1', date: '2024-03-01', type: 'income', description: 'pay', amount: 500, account: 'a1', category: 'salary', destination: '', notes: '' },
    { id: 't2', date: '2024-03-31', type: 'expense', description: 'food', amount: 200, account: 'a1', category: 'mine', destination: 'a2', notes: '' },
    { id: 't3', date: '2024-04-01', type: 'transfer', description: 'move', amount: 300, account: 'a1', category: '', destination: 'a2', notes: '' },
    { id: 't4', date: '2023-12-31', type: 'income', description: 'bonus', amount: 11, account: 'noname', category: 'salary', destination: '', notes: '' },
    { id: 't5', date: '2025-01-01', type: 'expense', description: 'later', amount: 13, account: 'a2', category: 'mine', notes: '' },
  ],
  budgets: [],
  goals: [],
  recurring: [],
};

/** Runs in the page: each case [function, language, ...arguments] with the fixture as the ledger. */
function runAll([ledger, cases]) {
  state = ledger;
  return cases.map(([name, language, ...args]) => {
    state.settings.lang = language;
    const result = window[name](...args);
    return Array.isArray(result) ? result.map((record) => record.id) : result;
  });
}

test('lookups, balances, sums and periods', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  const check = async (cases) => {
    const seen = await session.evaluate(runAll, [fixture, cases.map(([call]) => call)]);
    assert.deepEqual(seen.map((value, i) => [cases[i][0], value]), cases.map(([call, expected]) => [call, expected]));
  };

  await t.test('records and display names', () => check([
    [['cat', 'en', 'salary'], { ...fixture.categories[0] }],
    [['cat', 'en', ''], undefined],
    [['acc', 'en', 'a2'], { ...fixture.accounts[1] }],
    [['acc', 'en', 'nope'], undefined],
    [['catname', 'en', 'salary'], 'Salary'],
    [['catname', 'es', 'salary'], 'Nómina'],
    [['catname', 'en', 'mine'], 'Mío'],
    [['catname', 'en', 'blank'], ''],
    [['catname', 'en', 'nope'], '—'],
    [['catname', 'en', ''], '—'],
    [['catname', 'en', undefined], '—'],
    [['accname', 'en', 'a1'], 'Checking'],
    [['accname', 'es', 'noname'], '—'],
    [['accname', 'en', 'nope'], '—'],
  ]));

  await t.test('periods keep whole months and years in stored order', () => check([
    [['byperiod', 'en', '2024-03'], ['t1', 't2']],
    [['byperiod', 'en', '2024-02'], ['t0']],
    [['byperiod', 'en', '2024'], ['t0', 't1', 't2', 't3']],
    [['byperiod', 'en', '2023'], ['t4']],
    [['byperiod', 'en', '2026-01'], []],
  ]));

  await t.test('byperiod defaults to the selected month', async () => {
    assert.deepEqual(await session.evaluate((ledger) => {
      state = ledger;
      period = '2024-04';
      return byperiod().map((record) => record.id);
    }, fixture), ['t3']);
  });

  await t.test('sums add the amounts of one type', async () => {
    assert.deepEqual(await session.evaluate((ledger) => {
      state = ledger;
      const march = byperiod('2024-03');
      return [sum(state.transactions, 'income'), sum(state.transactions, 'expense'), sum(state.transactions, 'transfer'),
        sum(march, 'income'), sum([], 'income'), sum(byperiod('2024-04'), 'expense')];
    }, fixture), [511, 220, 300, 500, 0, 0]);
  });

  await t.test('balances: transfers leave the total alone and move money between accounts', () => check([
    // 950 opening; +500 +11 income; -7 -200 -13 expenses; the transfer does not count.
    [['bal', 'en'], 1241],
    [['bal', 'en', ''], 1241],
    // 1000 + 500 - 200 - 300 (out); the expense naming a2 as destination does not count for a2.
    [['bal', 'en', 'a1'], 1000],
    [['bal', 'en', 'a2'], 0 - 7 + 300 - 13],
    [['bal', 'en', 'noname'], -50 + 11],
    [['bal', 'en', 'nope'], 0],
  ]));

  await t.test('lookups follow the collections as they change within one run of page code', async () => {
    assert.deepEqual(await session.evaluate((ledger) => {
      state = structuredClone(ledger);
      const seen = [catname('salary'), accname('a2')];
      state.categories[0] = { ...state.categories[0], en: 'Wages' };      // replaced in place
      state.accounts.push({ id: 'a4', name: 'Fourth', kind: 'bank', initial: 0 });
      state.accounts[1].id = 'renamed';                                   // an id changed in place
      seen.push(catname('salary'), accname('a4'), accname('a2'), accname('renamed'));
      state.accounts.splice(0, 1, { id: 'a2', name: 'Back again', kind: 'bank', initial: 0 });
      seen.push(accname('a2'));
      state.categories = [];                                              // a new collection
      seen.push(catname('salary'));
      return seen;
    }, fixture), ['Salary', 'Savings', 'Wages', 'Fourth', '—', 'Savings', 'Back again', '—']);
  });

  await t.test('the account balances add up to the total balance', async () => {
    assert.equal(await session.evaluate((ledger) => {
      state = ledger;
      return state.accounts.reduce((total, account) => total + bal(account.id), 0) === bal();
    }, fixture), true);
  });

  await t.test('the example of one account, an income, an expense and a transfer', async () => {
    assert.deepEqual(await session.evaluate(() => {
      state = {
        ...state,
        accounts: [{ id: 'one', name: 'One', kind: 'bank', initial: 1000 }, { id: 'two', name: 'Two', kind: 'bank', initial: 0 }],
        transactions: [
          { id: 'i', date: '2024-01-01', type: 'income', amount: 500, account: 'one' },
          { id: 'e', date: '2024-01-02', type: 'expense', amount: 200, account: 'one' },
          { id: 'x', date: '2024-01-03', type: 'transfer', amount: 300, account: 'one', destination: 'two' },
        ],
      };
      return [bal(), bal('one'), bal('two')];
    }), [1300, 1000, 300]);
  });
});

test('markup builders', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });

  /** Runs in the page: parses `markup` and describes its first element. */
  function describe(markup) {
    const holder = document.createElement('div');
    holder.innerHTML = markup;
    const element = holder.firstElementChild;
    return {
      tag: element.tagName.toLowerCase(),
      attributes: Object.fromEntries([...element.attributes].map((attribute) => [attribute.name, attribute.value])),
      text: element.textContent,
      html: holder.innerHTML,
    };
  }

  await t.test('the icon table holds the sixteen category symbols, and a missing key draws the summary icon', async () => {
    assert.deepEqual(await session.evaluate(() => Object.keys(icons)), ['summary', 'transactions', 'accounts',
      'budgets', 'goals', 'recurring', 'reports', 'categories', 'settings', 'plus', 'moon', 'sun', 'download',
      'edit', 'trash', 'search']);
    for (const key of ['nope', 'constructor', '', undefined]) {
      assert.equal(await session.evaluate((k) => icon(k) === icon('summary'), key), true, String(key));
    }
    const svg = await session.evaluate(describe, await session.evaluate(() => icon('plus')));
    assert.deepEqual(svg.attributes, { 'aria-hidden': 'true', viewBox: '0 0 24 24' });
    assert.match(svg.html, /<path d="M12 5v14 M5 12h14"><\/path>/);
  });

  await t.test('progress keeps its fill between 0 and 100 percent and marks amounts past the limit', async () => {
    const cases = [[[50, 0], 'progress over', '0%'], [[150, 100], 'progress over', '100%'],
      [[-10, 100], 'progress', '0%'], [[25, 100], 'progress', '25%'], [[100, 100], 'progress', '100%']];
    for (const [[a, b], cls, width] of cases) {
      const seen = await session.evaluate(([x, y]) => {
        const holder = document.createElement('div');
        holder.innerHTML = progress(x, y);
        return [holder.firstElementChild.className, holder.querySelector('span').style.width];
      }, [a, b]);
      assert.deepEqual(seen, [cls, width], `progress(${a}, ${b})`);
    }
  });

  await t.test('select labels itself by the word of its id, or the id where there is no word', async () => {
    const ids = [['language', 'Language'], ['currency', 'Currency'], ['appearance', 'appearance'], ['dateFormat', 'dateFormat'],
      ['region', 'region'], ['filterType', 'filterType'], ['filterAccount', 'filterAccount'], ['reportMode', 'reportMode']];
    for (const [id, label] of ids) {
      const seen = await session.evaluate(describe, await session.evaluate((key) => select(key, [['a', 'A'], ['b', 'B']], 'b'), id));
      assert.deepEqual(seen.attributes, { id, 'aria-label': label });
    }
  });

  await t.test('options select only the exact value and escape values and names', async () => {
    const html = await session.evaluate(() => options([['1', 'One'], [1, 'Number'], ['"<x>', 'A & <b>']], '1'));
    assert.equal(html, '<option value="1" selected>One</option><option value="1">Number</option>'
      + '<option value="&quot;&lt;x&gt;">A &amp; &lt;b&gt;</option>');
  });

  await t.test('button escapes its action and label and puts the icon first', async () => {
    const seen = await session.evaluate(describe, await session.evaluate(() => button('delete', 'edit:x"y', 'danger', 'trash')));
    assert.deepEqual([seen.attributes, seen.text], [{ class: 'danger', 'data-action': 'edit:x"y' }, 'Delete']);
    assert.match(seen.html, /^<button[^>]*><svg/);
    const plain = await session.evaluate(describe, await session.evaluate(() => button('<i>', 'nav:summary')));
    assert.deepEqual([plain.attributes, plain.text], [{ class: '', 'data-action': 'nav:summary' }, '<i>']);
  });

  await t.test('empty, panel, metric and month picker', async () => {
    assert.deepEqual(await session.evaluate(() => {
      state.settings.currency = 'USD';
      state.settings.region = 'en-US';
      period = '2024-07';
      const holder = document.createElement('div');
      holder.innerHTML = empty() + panel('recent', '<p>body</p>', '<b>x</b>') + metric('balance', -1234, 'accounts', 'negative') + monthPicker();
      const [placeholder, section, tile, picker] = holder.children;
      return {
        empty: [placeholder.className, placeholder.textContent, placeholder.querySelector('path').getAttribute('d') === icons.summary],
        panel: [section.tagName, section.className, section.querySelector('.panelhead h2').textContent, section.querySelector('.panelhead b').textContent, section.lastElementChild.textContent],
        metric: [tile.className, tile.querySelector('.label').textContent, tile.querySelector('.amount').className, tile.querySelector('.amount').textContent],
        picker: [picker.id, picker.type, picker.getAttribute('aria-label'), picker.value],
      };
    }), {
      empty: ['empty', 'No data to display', true],
      panel: ['SECTION', 'panel', 'Recent transactions', 'x', 'body'],
      metric: ['metric', 'Total balance ', 'amount negative', '-$12.34'],
      picker: ['period', 'month', 'Period', '2024-07'],
    });
  });

  await t.test('account and category options', async () => {
    assert.deepEqual(await session.evaluate((ledger) => {
      state = ledger;
      return [accountOptions(), categoryOptions('expense'), categoryOptions('income'), categoryOptions().length, categoryOptions('').length];
    }, fixture), [[['a1', 'Checking'], ['a2', 'Savings'], ['noname', '']], [['mine', 'Mío'], ['blank', '']], [['salary', 'Salary']], 3, 3]);
  });
});

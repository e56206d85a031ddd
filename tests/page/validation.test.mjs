// Whole-ledger validation: every rule, the limits, and that the candidate is never changed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './harness.mjs';

/** A small valid ledger; the categories are the nine defaults. */
const records = {
  accounts: [
    { id: 'a1', name: 'Main', kind: 'bank', initial: 150000 },
    { id: 'a2', name: 'Wallet', kind: 'cash', initial: -500 },
  ],
  transactions: [
    { id: 't1', date: '2026-03-07', type: 'expense', description: 'Bread', amount: 250, account: 'a1', category: 'food', destination: '', notes: '' },
    { id: 't2', date: '2026-03-01', type: 'income', description: 'Pay', amount: 200000, account: 'a1', category: 'salary', destination: '', notes: 'March' },
    { id: 't3', date: '2026-03-02', type: 'transfer', description: 'Cash', amount: 5000, account: 'a1', category: '', destination: 'a2', notes: '' },
  ],
  budgets: [{ id: 'b1', category: 'food', limit: 30000 }],
  goals: [{ id: 'g1', name: 'Trip', target: 100000, saved: 2500 }],
  recurring: [
    { id: 'r1', type: 'expense', description: 'Rent', amount: 80000, account: 'a1', category: 'housing', destination: '', next: '2026-04-01', frequency: 'monthly', anchor: 1 },
  ],
};

/**
 * In the page: for each case, builds the small ledger, applies the case's edits and validates it.
 * Edits are data so that they cross into any engine: {set: path, to: value}, {unset: path},
 * {push: path, value}. Gives "valid" or the error message, and whether the candidate changed.
 */
function runCases({ records, cases }) {
  const walk = (d, path) => path.slice(0, -1).reduce((node, key) => node[key], d);
  return cases.map(({ edits }) => {
    const d = Object.assign(defaults(), structuredClone(records));
    for (const edit of edits) {
      if (edit.set) walk(d, edit.set)[edit.set.at(-1)] = edit.to;
      else if (edit.unset) delete walk(d, edit.unset)[edit.unset.at(-1)];
      else walk(d, [...edit.push, 'end']).push(edit.value);
    }
    const before = JSON.stringify(d);
    let outcome;
    try {
      outcome = validate(d) === d ? 'valid' : 'another record';
    } catch (error) {
      outcome = error.message;
    }
    return { outcome, changed: JSON.stringify(d) !== before };
  });
}

const set = (path, to) => ({ set: path, to });
const unset = (path) => ({ unset: path });
const push = (path, value) => ({ push: path, value });
const tx = (fields) => ({ ...records.transactions[0], ...fields });

const passing = {
  'the small ledger itself': [],
  'settings without region and dateFormat': [unset(['settings', 'region']), unset(['settings', 'dateFormat'])],
  'settings with empty region and dateFormat': [set(['settings', 'region'], ''), set(['settings', 'dateFormat'], '')],
  'region null, false or zero': [set(['settings', 'region'], null), set(['settings', 'dateFormat'], 0)],
  'a listed region and date format': [set(['settings', 'region'], 'en-ES'), set(['settings', 'dateFormat'], 'mdy')],
  'an account and a category sharing an id': [set(['accounts', 0, 'id'], 'food'), set(['transactions', 0, 'account'], 'food'),
    set(['transactions', 1, 'account'], 'food'), set(['transactions', 2, 'account'], 'food'), set(['recurring', 0, 'account'], 'food')],
  'an id of 1000 characters with _ and -': [set(['goals', 0, 'id'], `_-${'x'.repeat(998)}`)],
  'an account name of exactly 1000 characters': [set(['accounts', 0, 'name'], 'n'.repeat(1000))],
  'a description of 998 characters and one outside the BMP': [set(['transactions', 0, 'description'], `${'d'.repeat(998)}😀`)],
  'amount 1 and 1,000,000,000,000': [set(['transactions', 0, 'amount'], 1), set(['transactions', 1, 'amount'], 1000000000000)],
  'amount written 1.2e3': [set(['transactions', 0, 'amount'], 1.2e3)],
  'an opening balance of -1,000,000,000,000 or 0': [set(['accounts', 0, 'initial'], -1000000000000), set(['accounts', 1, 'initial'], 0)],
  'a transfer holding any category': [set(['transactions', 2, 'category'], { any: 'thing' })],
  'a transfer without category': [unset(['transactions', 2, 'category'])],
  'an income or expense without destination': [unset(['transactions', 0, 'destination']), unset(['transactions', 1, 'destination'])],
  'a category with en absent or empty': [unset(['categories', 0, 'en']), set(['categories', 1, 'en'], '')],
  'a colour in upper case': [set(['categories', 0, 'color'], '#ABCDEF')],
  'anchor 31 with next on the 15th': [set(['recurring', 0, 'anchor'], 31), set(['recurring', 0, 'next'], '2026-04-15')],
  'a goal with saved 0 or above target': [set(['goals', 0, 'saved'], 0), push(['goals'], { id: 'g2', name: 'More', target: 1, saved: 5 })],
  'fields no rule names, anywhere': [set(['extra'], 1), set(['settings', 'extra'], [1]), set(['accounts', 0, 'extra'], null),
    set(['budgets', 0, 'note'], 'x')],
  'a leap day': [set(['transactions', 0, 'date'], '2024-02-29')],
};

const failing = {
  'version 2': [set(['version'], 2)],
  'version "1"': [set(['version'], '1')],
  'settings missing': [unset(['settings'])],
  'settings a list': [set(['settings'], [])],
  'lang "ES"': [set(['settings', 'lang'], 'ES')],
  'theme "Dark"': [set(['settings', 'theme'], 'Dark')],
  'a currency outside the list': [set(['settings', 'currency'], 'XXX')],
  'currency in lower case': [set(['settings', 'currency'], 'eur')],
  'region es-US': [set(['settings', 'region'], 'es-US')],
  'dateFormat "ymd"': [set(['settings', 'dateFormat'], 'ymd')],
  'a missing collection': [unset(['goals'])],
  'a collection that is a record': [set(['budgets'], {})],
  'a null record': [push(['goals'], null)],
  'a record that is a list': [push(['goals'], [])],
  'two categories with one id': [set(['categories', 1, 'id'], 'salary')],
  'two transactions with one id': [set(['transactions', 1, 'id'], 't1')],
  'an id with a blank': [set(['goals', 0, 'id'], 'g 1')],
  'an id with a dot': [set(['goals', 0, 'id'], 'g.1')],
  'an id with an accented letter': [set(['goals', 0, 'id'], 'gé')],
  'an empty id': [set(['goals', 0, 'id'], '')],
  'a numeric id': [set(['goals', 0, 'id'], 1)],
  'an id of 1001 characters': [set(['goals', 0, 'id'], 'x'.repeat(1001))],
  'a description of 999 characters and one outside the BMP': [set(['transactions', 0, 'description'], `${'d'.repeat(999)}😀`)],
  'an account name that is a number': [set(['accounts', 0, 'name'], 5)],
  'account kind "Bank"': [set(['accounts', 0, 'kind'], 'Bank')],
  'an opening balance of 1,000,000,000,001': [set(['accounts', 0, 'initial'], 1000000000001)],
  'an opening balance of 0.5': [set(['accounts', 0, 'initial'], 0.5)],
  'an amount of 0': [set(['transactions', 0, 'amount'], 0)],
  'an amount of 12.5': [set(['transactions', 0, 'amount'], 12.5)],
  'an amount of -250': [set(['transactions', 0, 'amount'], -250)],
  'an amount as text': [set(['transactions', 0, 'amount'], '100')],
  'an amount above the single limit': [set(['transactions', 0, 'amount'], 1000000000001)],
  'an unknown account': [set(['transactions', 0, 'account'], 'zz')],
  'a transfer to its own account': [set(['transactions', 2, 'destination'], 'a1')],
  'a transfer to an unknown account': [set(['transactions', 2, 'destination'], 'zz')],
  'an expense in an income category': [set(['transactions', 0, 'category'], 'salary')],
  'an unknown type': [set(['transactions', 0, 'type'], 'refund')],
  'a transaction without notes': [unset(['transactions', 0, 'notes'])],
  'notes null': [set(['transactions', 0, 'notes'], null)],
  'an impossible date': [set(['transactions', 0, 'date'], '2023-02-29')],
  'a category with en null': [set(['categories', 0, 'en'], null)],
  'a three-digit colour': [set(['categories', 0, 'color'], '#abc')],
  'a symbol outside the sixteen': [set(['categories', 0, 'symbol'], 'star')],
  'a symbol named after the object prototype': [set(['categories', 0, 'symbol'], 'constructor')],
  'category type "transfer"': [set(['categories', 8, 'type'], 'transfer')],
  'a recurring transfer with a valid destination': [set(['recurring', 0, 'type'], 'transfer'), set(['recurring', 0, 'destination'], 'a2')],
  'anchor 0': [set(['recurring', 0, 'anchor'], 0)],
  'anchor 32': [set(['recurring', 0, 'anchor'], 32)],
  'anchor 15.5': [set(['recurring', 0, 'anchor'], 15.5)],
  'anchor "15"': [set(['recurring', 0, 'anchor'], '15')],
  'frequency "daily"': [set(['recurring', 0, 'frequency'], 'daily')],
  'a recurring rule without next': [unset(['recurring', 0, 'next'])],
  'a recurring rule in a category of the other type': [set(['recurring', 0, 'category'], 'salary')],
  'a budget on an income category': [set(['budgets', 0, 'category'], 'salary')],
  'two budgets on one category': [push(['budgets'], { id: 'b2', category: 'food', limit: 100 })],
  'a budget limit of 0': [set(['budgets', 0, 'limit'], 0)],
  'a goal target of 0': [set(['goals', 0, 'target'], 0)],
  'a goal saved of -1': [set(['goals', 0, 'saved'], -1)],
  'a goal without name': [unset(['goals', 0, 'name'])],
};

test('validate', async (t) => {
  const session = await openPage({ language: 'en-US' });

  for (const [expectation, table] of [['valid', passing], ['Invalid data', failing]]) {
    await t.test(`gives ${expectation}, never changing the candidate`, async () => {
      const names = Object.keys(table);
      const seen = await session.evaluate(runCases, { records, cases: names.map((name) => ({ edits: table[name] })) });
      const wrong = names.filter((name, i) => seen[i].outcome !== expectation || seen[i].changed);
      assert.deepEqual(wrong, []);
    });
  }

  await t.test('refuses values that are no ledger record', async () => {
    const seen = await session.evaluate(() => [null, undefined, 1, 'ledger', [], true].map((value) => {
      try {
        validate(value);
        return 'valid';
      } catch (error) {
        return error.message;
      }
    }));
    assert.deepEqual(seen, Array(6).fill('Invalid data'));
  });

  await t.test('speaks the language of the ledger in memory, not the candidate\'s', async () => {
    const seen = await session.evaluate(() => {
      state.settings.lang = 'es';
      const candidate = defaults();
      candidate.settings.lang = 'en';
      candidate.version = 2;
      try {
        validate(candidate);
        return 'valid';
      } catch (error) {
        return error.message;
      } finally {
        state.settings.lang = 'auto';
      }
    });
    assert.equal(seen, 'Datos no válidos');
  });

  await t.test('accepts the defaults, and each call builds new records', async () => {
    const seen = await session.evaluate(() => {
      const [one, two] = [defaults(), defaults()];
      one.categories[0].name = 'changed';
      one.settings.lang = 'es';
      return { valid: validate(two) === two, name: two.categories[0].name, lang: two.settings.lang, ids: two.categories.map((c) => c.id) };
    });
    assert.deepEqual(seen, { valid: true, name: 'Nómina', lang: 'auto',
      ids: ['salary', 'otherincome', 'food', 'housing', 'utilities', 'transport', 'leisure', 'health', 'other'] });
  });
  await session.close();
});

/** In the page: a valid ledger whose collection `name` holds `count` records, validated. */
function validateFilled({ name, count }) {
  const d = defaults();
  d.categories = [];
  for (let i = 0; i < count; i++) {
    const id = `x${i}`;
    const record = {
      accounts: { id, name: 'A', kind: 'cash', initial: 1 },
      categories: { id, name: 'C', type: 'expense', color: '#8998a0', symbol: 'categories' },
      transactions: { id, date: '2026-01-01', type: 'expense', description: 'D', amount: 1, account: 'a', category: 'food', notes: '' },
      goals: { id, name: 'G', target: 1, saved: 0 },
      recurring: { id, type: 'expense', description: 'R', amount: 1, account: 'a', category: 'food', next: '2026-01-01', frequency: 'weekly', anchor: 1 },
    }[name];
    d[name].push(record);
  }
  if (name !== 'accounts') d.accounts.push({ id: 'a', name: 'A', kind: 'bank', initial: 0 });
  if (name !== 'categories') d.categories.push({ id: 'food', name: 'F', type: 'expense', color: '#8998a0', symbol: 'categories' });
  try {
    return validate(d) === d ? 'valid' : 'another record';
  } catch (error) {
    return error.message;
  }
}

test('collections hold at most 100000 records', async (t) => {
  const session = await openPage({ language: 'en-US' });
  for (const name of ['accounts', 'categories', 'transactions', 'goals', 'recurring']) {
    await t.test(name, async () => {
      assert.equal(await session.evaluate(validateFilled, { name, count: 100000 }), 'valid');
      assert.equal(await session.evaluate(validateFilled, { name, count: 100001 }), 'Invalid data');
    });
  }
  await session.close();
});

/**
 * In the page: 100 accounts opening at -1,000,000,000,000, then the given accounts and extra
 * records.
 */
function validateAtTotal({ accounts = [], transactions, recurring, budgets, goals }) {
  const d = defaults();
  for (let i = 0; i < 100; i++) d.accounts.push({ id: `a${i}`, name: 'A', kind: 'bank', initial: -1000000000000 });
  d.accounts.push(...accounts);
  Object.assign(d, { transactions, recurring, budgets, goals });
  try {
    return validate(d) === d ? 'valid' : 'another record';
  } catch (error) {
    return error.message;
  }
}

test('the running total of openings and amounts stops at 100,000,000,000,000', async (t) => {
  const session = await openPage({ language: 'en-US' });
  const max = 1000000000000;
  const none = { transactions: [], recurring: [], budgets: [], goals: [] };

  await t.test('exactly at the limit', async () => {
    assert.equal(await session.evaluate(validateAtTotal, none), 'valid');
  });

  await t.test('one hundredth more', async () => {
    const transactions = [{ id: 't', date: '2026-01-01', type: 'income', description: 'x', amount: 1, account: 'a0', category: 'salary', notes: '' }];
    assert.equal(await session.evaluate(validateAtTotal, { ...none, transactions }), 'Invalid data');
  });

  await t.test('one hundredth more in the opening balances, without transactions', async () => {
    const accounts = [{ id: 'over', name: 'A', kind: 'cash', initial: 1 }];
    assert.equal(await session.evaluate(validateAtTotal, { ...none, accounts }), 'Invalid data');
  });

  await t.test('recurring rules, budgets and goals do not count', async () => {
    const extra = {
      transactions: [],
      recurring: [{ id: 'r', type: 'expense', description: 'x', amount: max, account: 'a0', category: 'food', next: '2026-01-01', frequency: 'yearly', anchor: 1 }],
      budgets: [{ id: 'b', category: 'food', limit: max }],
      goals: [{ id: 'g', name: 'G', target: max, saved: max }],
    };
    assert.equal(await session.evaluate(validateAtTotal, extra), 'valid');
  });
  await session.close();
});

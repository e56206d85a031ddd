// Sample data: six months up to today on chosen days of the year, in both languages, the rules for
// default categories that the user renamed, retyped or deleted, and the cases where it is refused.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { defaultCategories, ledger, openLedgerPage, readDatabase, storeRecord, reloadLedgerPage } from './ledger-storage.mjs';
import { notice, dismissNotice, inits, pinClock } from './file-intake.mjs';

const question = {
  es: '¿Añadir datos de demostración? Puedes eliminarlos desde Preferencias → Gestión de datos → Restablecer datos.',
  en: 'Add sample data? You can remove them in Settings → Data management → Reset data.',
};

/** A ledger without financial data: the default categories (or `categories`) and the preferences of `lang`. */
function emptyLedger(lang, categories) {
  const base = ledger({ lang });
  return { ...base, accounts: [], categories: categories ?? defaultCategories };
}

/** Each sample transaction as "date type category amount description", categories by id. */
function rows(stored) {
  return stored.transactions.map((x) => `${x.date} ${x.type} ${x.category} ${x.amount} ${x.description}`);
}

// Loaded on 3 January 2025 in English: August to December in full, and January up to the 3rd.
const januaryThird = [
  '2024-08-01 income salary 245000 Salary', '2024-08-01 expense housing 78000 Housing', '2024-08-02 expense food 38500 Groceries',
  '2024-08-03 expense utilities 15750 Utilities', '2024-08-04 expense transport 8500 Transport', '2024-08-05 expense leisure 17500 Leisure',
  '2024-09-01 income salary 245000 Salary', '2024-09-01 expense housing 78000 Housing', '2024-09-02 expense food 37600 Groceries',
  '2024-09-03 expense utilities 15200 Utilities', '2024-09-04 expense transport 8500 Transport', '2024-09-05 expense leisure 16400 Leisure',
  '2024-10-01 income salary 245000 Salary', '2024-10-01 expense housing 78000 Housing', '2024-10-02 expense food 36700 Groceries',
  '2024-10-03 expense utilities 14650 Utilities', '2024-10-04 expense transport 8500 Transport', '2024-10-05 expense leisure 15300 Leisure',
  '2024-11-01 income salary 245000 Salary', '2024-11-01 expense housing 78000 Housing', '2024-11-02 expense food 35800 Groceries',
  '2024-11-03 expense utilities 14100 Utilities', '2024-11-04 expense transport 8500 Transport', '2024-11-05 expense leisure 14200 Leisure',
  '2024-12-01 income salary 245000 Salary', '2024-12-01 expense housing 78000 Housing', '2024-12-02 expense food 34900 Groceries',
  '2024-12-03 expense utilities 13550 Utilities', '2024-12-04 expense transport 8500 Transport', '2024-12-05 expense leisure 13100 Leisure',
  '2025-01-01 income salary 245000 Salary', '2025-01-01 expense housing 78000 Housing', '2025-01-02 expense food 34000 Groceries',
  '2025-01-03 expense utilities 13000 Utilities',
];

test('sample data', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', ...inits([pinClock]) });
  const stored = async () => (await session.evaluate(readDatabase)).state;
  const loadDemo = async () => {
    await session.click('#nav button[data-action="nav:settings"]');
    await session.click('#content button[data-action="demo"]');
  };

  /**
   * Starts the page on `today` from `start`, loads the sample data from the settings view, or from
   * the overview's welcome panel with `welcome`, and returns the stored ledger.
   */
  async function loadOn(today, start, welcome) {
    await session.evaluate((day) => sessionStorage.setItem('today', day), today);
    await session.evaluate(storeRecord, start);
    await reloadLedgerPage(session);
    if (welcome) await session.click('#content .welcome button[data-action="demo"]');
    else await loadDemo();
    await session.waitFor(() => document.getElementById('status').textContent.endsWith('guardados')
      || document.getElementById('status').textContent === 'Data saved');
    return stored();
  }

  await t.test('on the 3rd of January, in English, from the welcome panel: the account, six months up to today, the budgets and the goal', async () => {
    const before = session.questions.length;
    const sample = await loadOn('2025-01-03', emptyLedger('en'), true);
    assert.deepEqual(session.questions.slice(before), [question.en]);
    assert.deepEqual(rows(sample), januaryThird);
    const [account] = sample.accounts;
    assert.deepEqual(sample.accounts, [{ id: account.id, name: 'Main account', kind: 'bank', initial: 150000 }]);
    assert.ok(sample.transactions.every((x) => x.account === account.id && x.destination === '' && x.notes === ''));
    assert.deepEqual(sample.budgets.map(({ category, limit }) => [category, limit]), [['food', 40000], ['leisure', 15000]]);
    assert.deepEqual(sample.goals.map(({ name, target, saved }) => [name, target, saved]), [['Emergency fund', 300000, 85000]]);
    assert.deepEqual(sample.categories, defaultCategories);
    const ids = [account.id, ...sample.transactions.map((x) => x.id), ...sample.budgets.map((b) => b.id), sample.goals[0].id];
    assert.equal(new Set(ids).size, 38);
  });

  // The current month holds the days up to today; a leap February reaches back to September.
  const days = [
    { today: '2025-03-01', lang: 'es', count: 32, oldest: '2024-10', current: ['2025-03-01 income salary 245000 Nómina', '2025-03-01 expense housing 78000 Vivienda'] },
    { today: '2024-02-29', lang: 'en', count: 36, oldest: '2023-09', current: ['2024-02-05 expense leisure 12000 Leisure'] },
    { today: '2025-04-30', lang: 'es', count: 36, oldest: '2024-11', current: ['2025-04-05 expense leisure 12000 Ocio'] },
  ];
  for (const { today, lang, count, oldest, current } of days) {
    await t.test(`on ${today}, in ${lang === 'es' ? 'Spanish' : 'English'}: ${count} transactions from ${oldest}`, async () => {
      const sample = await loadOn(today, emptyLedger(lang));
      const dates = sample.transactions.map((x) => x.date);
      assert.equal(dates.length, count);
      assert.equal(dates[0], `${oldest}-01`);
      assert.ok(dates.every((day) => day <= today));
      assert.deepEqual(rows(sample).filter((row) => row.startsWith(today.slice(0, 7))).slice(-current.length), current);
      assert.deepEqual([sample.accounts[0].name, sample.goals[0].name],
        lang === 'es' ? ['Cuenta principal', 'Fondo de emergencia'] : ['Main account', 'Emergency fund']);
    });
  }

  await t.test('uses renamed defaults, copies retyped ones, adds missing ones and keeps custom categories', async () => {
    const categories = [
      ...defaultCategories.filter((c) => c.id !== 'leisure').map((c) => {
        if (c.id === 'food') return { id: 'food', name: 'Regalos', type: 'income', color: '#000000', symbol: 'edit' };
        if (c.id === 'housing') return { id: 'housing', name: 'Alquiler', type: 'expense', color: '#111111', symbol: 'accounts' };
        return c;
      }),
      { id: 'pets', name: 'Mascotas', type: 'expense', color: '#222222', symbol: 'categories' },
    ];
    const sample = await loadOn('2025-01-31', emptyLedger('en', categories));
    const copy = sample.categories[9];
    assert.deepEqual(sample.categories, [...categories, { ...defaultCategories[2], id: copy.id }, defaultCategories[6]]);
    assert.notEqual(copy.id, 'food');
    const january = rows(sample).filter((row) => row.startsWith('2025-01'));
    assert.deepEqual(january, [
      '2025-01-01 income salary 245000 Salary', '2025-01-01 expense housing 78000 Alquiler', `2025-01-02 expense ${copy.id} 34000 Groceries`,
      '2025-01-03 expense utilities 13000 Utilities', '2025-01-04 expense transport 8500 Transport', '2025-01-05 expense leisure 12000 Leisure',
    ]);
    assert.deepEqual(sample.budgets.map((b) => b.category), [copy.id, 'leisure']);
  });

  const refusals = [
    {
      name: 'refused while financial data exists',
      start: { ...emptyLedger('en'), goals: [{ id: 'g', name: 'Car', target: 100, saved: 0 }] },
      message: 'Financial data already exists. Back it up and reset data before loading an example.',
    },
    {
      name: 'refused while storage is blocked',
      start: { ...emptyLedger('en'), version: 2 },
      message: 'Could not save. Export a backup.',
    },
    { name: 'cancelled at the question', start: emptyLedger('en'), message: '', asks: true },
  ];
  for (const { name, start, message, asks } of refusals) {
    await t.test(`${name}, adds nothing`, async () => {
      await session.evaluate(storeRecord, start);
      await reloadLedgerPage(session);
      await session.evaluate(dismissNotice);
      const before = await session.evaluate(() => JSON.stringify(state));
      const questions = session.questions.length;
      session.answerConfirm(false);
      await loadDemo();
      session.answerConfirm(true);
      assert.equal(await session.evaluate(notice), message);
      assert.equal(session.questions.length, questions + (asks ? 1 : 0));
      assert.equal(await session.evaluate(() => JSON.stringify(state)), before);
      assert.deepEqual(await stored(), start);
    });
  }
});

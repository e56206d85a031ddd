// The five card views (accounts, budgets, goals, recurring rules, categories) as a user sees them,
// drawn from ledgers put into storage: every card's texts, bars, classes and button actions, both
// languages, empty collections, and names holding markup. Expected figures are worked out here.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openLedgerPage, startFrom } from './ledger-storage.mjs';

const markup = '<img src=x onerror="window.hacked=1"> & \'q\' "</td>';

const settings = {
  en: { lang: 'en', theme: 'light', currency: 'USD', region: 'en-US', dateFormat: 'iso' },
  es: { lang: 'es', theme: 'light', currency: 'EUR', region: 'es-ES', dateFormat: 'auto' },
};

function move(id, date, type, amount, account, category, destination = '') {
  return { id, date, type, description: id, amount, account, category, destination, notes: '' };
}

function fixture(language) {
  return {
    version: 1,
    settings: settings[language],
    accounts: [
      { id: 'a1', name: 'Checking', kind: 'bank', initial: 100000 },
      { id: 'a2', name: 'Savings box', kind: 'savings', initial: 0 },
      { id: 'a3', name: 'Wallet', kind: 'cash', initial: -10000 },
      { id: 'a4', name: markup, kind: 'card', initial: 0 },
    ],
    categories: [
      { id: 'salary', name: 'Nómina', en: 'Salary', type: 'income', color: '#159d88', symbol: 'categories' },
      { id: 'food', name: 'Alimentación', en: 'Groceries', type: 'expense', color: '#159d88', symbol: 'transactions' },
      { id: 'housing', name: 'Vivienda', en: 'Housing', type: 'expense', color: '#6593cb', symbol: 'accounts' },
      { id: 'leisure', name: 'Ocio', en: 'Leisure', type: 'expense', color: '#D47E91', symbol: 'trash' },
      { id: 'other', name: 'Varios', type: 'expense', color: '#8998a0', symbol: 'goals' },
      { id: 'mk', name: markup, type: 'expense', color: '#8e7ac9', symbol: 'search' },
    ],
    transactions: [
      move('t1', '2026-03-01', 'income', 250000, 'a1', 'salary'),
      // A leftover destination on an expense moves nothing into that account.
      move('t2', '2026-03-02', 'expense', 25000, 'a1', 'food', 'a3'),
      move('t3', '2026-03-31', 'expense', 15000, 'a3', 'food'),
      move('t4', '2026-03-15', 'transfer', 30000, 'a1', '', 'a2'),
      move('t5', '2026-03-20', 'transfer', 5000, 'a2', '', 'a3'),
      move('t6', '2026-03-10', 'expense', 100001, 'a1', 'housing'),
      move('t7', '2026-02-28', 'expense', 777, 'a1', 'leisure'),
      move('t8', '2026-04-01', 'expense', 999, 'a1', 'leisure'),
      move('t9', '2099-01-01', 'expense', 1234, 'a3', 'other'),
      move('t10', '2026-03-05', 'expense', 2500, 'a4', 'other'),
      move('t11', '2026-03-06', 'income', 1, 'a4', 'salary'),
    ],
    budgets: [
      { id: 'b1', category: 'food', limit: 40000 },
      { id: 'b2', category: 'housing', limit: 100000 },
      { id: 'b3', category: 'leisure', limit: 20000 },
      { id: 'b4', category: 'other', limit: 10000 },
      { id: 'b5', category: 'mk', limit: 300 },
    ],
    goals: [
      { id: 'g1', name: 'Car', target: 4000, saved: 2300 },
      { id: 'g2', name: 'Bike', target: 40, saved: 23 },
      { id: 'g3', name: 'Books', target: 200, saved: 29 },
      { id: 'g4', name: 'House', target: 100000, saved: 0 },
      { id: 'g5', name: 'Trip', target: 200, saved: 199 },
      { id: 'g6', name: 'Piano', target: 200, saved: 300 },
      { id: 'g7', name: markup, target: 10000, saved: 10000 },
    ],
    recurring: [
      { id: 'r1', type: 'income', description: 'Pay', amount: 250000, account: 'a1', category: 'salary', destination: '', next: '2026-04-30', frequency: 'monthly', anchor: 30 },
      { id: 'r2', type: 'expense', description: markup, amount: 90000, account: 'a4', category: 'housing', destination: '', next: '2026-03-31', frequency: 'weekly', anchor: 31 },
      { id: 'r3', type: 'expense', description: 'Insurance', amount: 45000, account: 'a2', category: 'other', destination: '', next: '2027-01-01', frequency: 'yearly', anchor: 1 },
    ],
  };
}

/**
 * Runs in the page: the content area as data. Toolbars list their controls; a card lists its
 * parts as [classes, text], the bar as [classes, width in percent], and the rows of two ends and
 * of buttons as [classes, their parts]; a button is [classes, action, text].
 */
function readView() {
  const text = (node) => node.textContent.replace(/[\u00a0\u202f]/g, ' ');
  const part = (element) => {
    if (element.matches('button')) return [element.className, element.dataset.action, text(element)];
    if (element.matches('input')) return [element.id, element.type, element.value];
    if (element.matches('.progress')) return [element.className, Number(parseFloat(element.firstElementChild.style.width).toFixed(3))];
    if (element.matches('.between, .actions, .toolbar')) return [element.className, [...element.children].map(part)];
    return [element.className, text(element)];
  };
  return [...document.getElementById('content').children].map((element) => (element.matches('.cards')
    ? ['cards', [...element.children].map((card) => [`${card.tagName.toLowerCase()}.${card.className}`, ...[...card.children].map(part)])]
    : part(element)));
}

const words = {
  en: { add: 'Add', edit: 'Edit', delete: 'Delete', apply: 'Post due transactions', empty: 'No data to display' },
  es: { add: 'Añadir', edit: 'Editar', delete: 'Eliminar', apply: 'Registrar pendientes', empty: 'No hay datos que mostrar' },
};

const addBar = (language, k) => ['toolbar', [['primary', `add:${k}`, words[language].add]]];

/** A card as `readView` gives it: its body parts, then its edit and delete buttons. */
function card(language, k, id, ...body) {
  return ['section.panel', ...body, ['actions', [['', `edit:${k}:${id}`, words[language].edit],
    ['danger', `delete:${k}:${id}`, words[language].delete]]]];
}

const expected = {
  accounts: (l, pick) => [addBar(l, 'accounts'), ['cards', [
    // 1000.00 + 2500.00 - 250.00 - 300.00 (out) - 1000.01 - 7.77 - 9.99 (every date counts)
    card(l, 'accounts', 'a1', ['between', [['cardtitle', 'Checking'], ['tag', pick('Bank', 'Banco')]]],
      ['amount', pick('$1,932.23', '1932,23 €')], ['muted small', pick('Opening balance: $1,000.00', 'Saldo inicial: 1000,00 €')]),
    // 300.00 in, 50.00 out
    card(l, 'accounts', 'a2', ['between', [['cardtitle', 'Savings box'], ['tag', pick('Savings', 'Ahorro')]]],
      ['amount', pick('$250.00', '250,00 €')], ['muted small', pick('Opening balance: $0.00', 'Saldo inicial: 0,00 €')]),
    // -100.00 - 150.00 + 50.00 (in) - 12.34 (in 2099); the expense's leftover destination adds nothing
    card(l, 'accounts', 'a3', ['between', [['cardtitle', 'Wallet'], ['tag', pick('Cash', 'Efectivo')]]],
      ['amount', pick('-$212.34', '-212,34 €')], ['muted small', pick('Opening balance: -$100.00', 'Saldo inicial: -100,00 €')]),
    card(l, 'accounts', 'a4', ['between', [['cardtitle', markup], ['tag', pick('Card', 'Tarjeta')]]],
      ['amount', pick('-$24.99', '-24,99 €')], ['muted small', pick('Opening balance: $0.00', 'Saldo inicial: 0,00 €')]),
  ]]],

  // March 2026: the expenses of 28 February, 1 April and 2099 stay out.
  budgets: (l, pick) => [['toolbar', [['period', 'month', '2026-03']]], addBar(l, 'budgets'), ['cards', [
    card(l, 'budgets', 'b1', ['cardtitle', pick('Groceries', 'Alimentación')], ['amount', pick('$400.00 / $400.00', '400,00 € / 400,00 €')],
      ['progress', 100], ['muted', pick('Remaining: $0.00', 'Disponible: 0,00 €')]),
    card(l, 'budgets', 'b2', ['cardtitle', pick('Housing', 'Vivienda')], ['amount', pick('$1,000.01 / $1,000.00', '1000,01 € / 1000,00 €')],
      ['progress over', 100], ['negative', pick('Over budget: $0.01', 'Exceso: 0,01 €')]),
    card(l, 'budgets', 'b3', ['cardtitle', pick('Leisure', 'Ocio')], ['amount', pick('$0.00 / $200.00', '0,00 € / 200,00 €')],
      ['progress', 0], ['muted', pick('Remaining: $200.00', 'Disponible: 200,00 €')]),
    card(l, 'budgets', 'b4', ['cardtitle', 'Varios'], ['amount', pick('$25.00 / $100.00', '25,00 € / 100,00 €')],
      ['progress', 25], ['muted', pick('Remaining: $75.00', 'Disponible: 75,00 €')]),
    card(l, 'budgets', 'b5', ['cardtitle', markup], ['amount', pick('$0.00 / $3.00', '0,00 € / 3,00 €')],
      ['progress', 0], ['muted', pick('Remaining: $3.00', 'Disponible: 3,00 €')]),
  ]]],

  goals: (l, pick) => {
    const goal = (id, name, amount, width, percent, remaining) => card(l, 'goals', id, ['cardtitle', name], ['amount', amount],
      width, ['between muted small', [['', percent], ['', `${pick('Remaining', 'Disponible')}: ${remaining}`]]]);
    return [addBar(l, 'goals'), ['cards', [
      // 57.5 %, 57.5 % and 14.5 %: halves go up, where floating point would give 57 and 14.
      goal('g1', 'Car', pick('$23.00 / $40.00', '23,00 € / 40,00 €'), ['progress', 57.5], '58%', pick('$17.00', '17,00 €')),
      goal('g2', 'Bike', pick('$0.23 / $0.40', '0,23 € / 0,40 €'), ['progress', 57.5], '58%', pick('$0.17', '0,17 €')),
      goal('g3', 'Books', pick('$0.29 / $2.00', '0,29 € / 2,00 €'), ['progress', 14.5], '15%', pick('$1.71', '1,71 €')),
      goal('g4', 'House', pick('$0.00 / $1,000.00', '0,00 € / 1000,00 €'), ['progress', 0], '0%', pick('$1,000.00', '1000,00 €')),
      // 99.5 % shows 100 while a hundredth remains; 150 % is not capped, its bar is full and over.
      goal('g5', 'Trip', pick('$1.99 / $2.00', '1,99 € / 2,00 €'), ['progress', 99.5], '100%', pick('$0.01', '0,01 €')),
      goal('g6', 'Piano', pick('$3.00 / $2.00', '3,00 € / 2,00 €'), ['progress over', 100], '150%', pick('$0.00', '0,00 €')),
      goal('g7', markup, pick('$100.00 / $100.00', '100,00 € / 100,00 €'), ['progress', 100], '100%', pick('$0.00', '0,00 €')),
    ]]];
  },

  recurring: (l, pick) => [['toolbar', [['primary', 'apply', words[l].apply]]], addBar(l, 'recurring'), ['cards', [
    card(l, 'recurring', 'r1', ['between', [['cardtitle', 'Pay'], ['tag', pick('Monthly', 'Mensual')]]],
      ['amount positive', pick('$2,500.00', '2500,00 €')], ['muted small', pick('Checking · Next date: 2026-04-30', 'Checking · Próxima fecha: 30/4/2026')]),
    card(l, 'recurring', 'r2', ['between', [['cardtitle', markup], ['tag', pick('Weekly', 'Semanal')]]],
      ['amount negative', pick('$900.00', '900,00 €')], ['muted small', `${markup} · ${pick('Next date: 2026-03-31', 'Próxima fecha: 31/3/2026')}`]),
    card(l, 'recurring', 'r3', ['between', [['cardtitle', 'Insurance'], ['tag', pick('Yearly', 'Anual')]]],
      ['amount negative', pick('$450.00', '450,00 €')], ['muted small', pick('Savings box · Next date: 2027-01-01', 'Savings box · Próxima fecha: 1/1/2027')]),
  ]]],

  categories: (l, pick) => {
    const category = (id, name, type) => card(l, 'categories', id,
      ['between', [['cardtitle', ` ${name}`], ['tag', type === 'income' ? pick('Income', 'Ingresos') : pick('Expenses', 'Gastos')]]]);
    return [addBar(l, 'categories'), ['cards', [
      category('salary', pick('Salary', 'Nómina'), 'income'),
      category('food', pick('Groceries', 'Alimentación'), 'expense'),
      category('housing', pick('Housing', 'Vivienda'), 'expense'),
      category('leisure', pick('Leisure', 'Ocio'), 'expense'),
      category('other', 'Varios', 'expense'),
      category('mk', markup, 'expense'),
    ]]];
  },
};

const views = Object.keys(expected);

async function show(session, view) {
  await session.click(`#nav button[data-action="nav:${view}"]`);
  return session.evaluate(readView);
}

test('card views of a stored ledger', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  for (const language of ['en', 'es']) {
    await startFrom(session, fixture(language));
    // The month field of the budgets view belongs to the settings work; the period is set directly.
    await session.evaluate(() => { period = '2026-03'; });
    const pick = (en, es) => (language === 'en' ? en : es);
    for (const view of views) {
      await t.test(`${view} in ${language === 'en' ? 'English' : 'Spanish'}`, async () => {
        assert.deepEqual(await show(session, view), expected[view](language, pick));
      });
    }
  }

  await t.test('names holding markup show as plain text and run nothing', async () => {
    for (const view of views) {
      await show(session, view);
      assert.equal(await session.evaluate(() => document.querySelector('#content img, #content td')), null, view);
    }
    assert.equal(await session.evaluate(() => window.hacked), undefined);
  });

  await t.test('a category card draws its symbol in its colour', async () => {
    await show(session, 'categories');
    const drawn = await session.evaluate(() => [...document.querySelectorAll('#content .cardtitle > span')]
      .map((span) => [span.style.color, span.querySelector('svg path').getAttribute('d')]));
    assert.deepEqual(drawn, [
      ['rgb(21, 157, 136)', 'M3 3h9l9 9-9 9-9-9z M7 7h.01'],
      ['rgb(21, 157, 136)', 'M3 7h17l-4-4 M20 7l-4 4 M21 17H4l4-4 M4 17l4 4'],
      ['rgb(101, 147, 203)', 'M3 5h16v15H3z M3 5l13-3 M15 10h6v6h-6z'],
      ['rgb(212, 126, 145)', 'M3 6h18 M9 6V3h6v3 M6 6l1 15h10l1-15'],
      ['rgb(137, 152, 160)', 'M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20 M12 7a5 5 0 1 0 0 10 5 5 0 0 0 0-10 M12 12h.01'],
      ['rgb(142, 122, 201)', 'M10 3a7 7 0 1 0 0 14 7 7 0 0 0 0-14 M15 15l6 6'],
    ]);
  });

  await t.test('budgets follow the selected month', async () => {
    await session.evaluate(() => { period = '2026-04'; });
    const cards = (await show(session, 'budgets'))[2][1];
    // April holds only the leisure expense of 9.99.
    assert.deepEqual(cards.map((body) => body.slice(2, 5)), [
      [['amount', '0,00 € / 400,00 €'], ['progress', 0], ['muted', 'Disponible: 400,00 €']],
      [['amount', '0,00 € / 1000,00 €'], ['progress', 0], ['muted', 'Disponible: 1000,00 €']],
      [['amount', '9,99 € / 200,00 €'], ['progress', 4.995], ['muted', 'Disponible: 190,01 €']],
      [['amount', '0,00 € / 100,00 €'], ['progress', 0], ['muted', 'Disponible: 100,00 €']],
      [['amount', '0,00 € / 3,00 €'], ['progress', 0], ['muted', 'Disponible: 3,00 €']],
    ]);
  });

  await t.test('drawing the views changes nothing in the ledger', async () => {
    const before = await session.evaluate(() => JSON.stringify(state));
    for (const view of views) await show(session, view);
    assert.equal(await session.evaluate(() => JSON.stringify(state)), before);
  });
});

test('empty collections show the add button and the placeholder, no grid', async (t) => {
  const session = await openLedgerPage(t, { language: 'es-ES' });

  await t.test('the default ledger fills the categories view from the first start', async () => {
    const [toolbar, [, cards]] = await show(session, 'categories');
    assert.deepEqual(toolbar, addBar('es', 'categories'));
    assert.deepEqual(cards.map((body) => body[1][1].map(([, text]) => text.trim())), [
      ['Nómina', 'Ingresos'], ['Otros ingresos', 'Ingresos'], ['Alimentación', 'Gastos'], ['Vivienda', 'Gastos'],
      ['Suministros', 'Gastos'], ['Transporte', 'Gastos'], ['Ocio', 'Gastos'], ['Salud', 'Gastos'], ['Otros gastos', 'Gastos'],
    ]);
  });

  const bare = (language) => ({ ...fixture(language), accounts: [], transactions: [], budgets: [], goals: [], recurring: [], categories: [] });
  for (const language of ['es', 'en']) {
    await t.test(`every view of an empty ledger in ${language === 'en' ? 'English' : 'Spanish'}`, async () => {
      await startFrom(session, bare(language));
      await session.evaluate(() => { period = '2026-03'; });
      const placeholder = ['empty', words[language].empty];
      const seen = {};
      for (const view of views) seen[view] = await show(session, view);
      assert.deepEqual(seen, {
        accounts: [addBar(language, 'accounts'), placeholder],
        budgets: [['toolbar', [['period', 'month', '2026-03']]], addBar(language, 'budgets'), placeholder],
        goals: [addBar(language, 'goals'), placeholder],
        recurring: [['toolbar', [['primary', 'apply', words[language].apply]]], addBar(language, 'recurring'), placeholder],
        categories: [addBar(language, 'categories'), placeholder],
      });
    });
  }
});

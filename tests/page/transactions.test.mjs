// The transactions view: the month's list through filters and search, sorting by every column,
// the table in both languages, the selection with its bar and select-all box, deleting the
// selection, and the partial redraws of typing and ticking.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openLedgerPage, readDatabase, startFrom, pageErrors } from './ledger-storage.mjs';
import { marchLedger, hostile, rowIds, cellTexts, showMonth } from './view-fixtures.mjs';

const march = ['t1', 't2', 't3', 't4', 't5', 't6', 't9'];

/** Runs in the page: sets the view state of the transactions view and draws it. */
function show(view) {
  if (view.lang) state.settings.lang = view.lang;
  period = '2024-03';
  page = 'transactions';
  query = '';
  filterType = view.type ?? '';
  filterAccount = view.account ?? '';
  sort = view.sort ?? 'date';
  ascending = view.ascending ?? false;
  selected.clear();
  render();
}

test('transactions view', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  await startFrom(session, marchLedger());
  const typeSearch = async (text) => {
    await session.fill('#query', text);
    return session.evaluate(rowIds);
  };

  await t.test('the month newest first, each row as the table shows it, and the totals line', async () => {
    await session.evaluate(show, {});
    assert.deepEqual(await session.evaluate(rowIds), ['t9', 't5', 't6', 't3', 't1', 't2', 't4']);
    const rows = await session.evaluate(cellTexts, '#transactionTable');
    assert.deepEqual(rows.map((cells) => cells.slice(1, 6)), [
      ['2024-03-25', hostile, 'Alquiler', hostile, '\u2212$3.00'],
      ['2024-03-20', 'Café', 'Groceries', 'Checking', '\u2212$12.00'],
      ['2024-03-15', 'Bono', 'Salary', 'Savings', '+$45.50'],
      ['2024-03-10', 'Ahorro mensual', 'Transfer', 'Checking \u2192 Savings', '$100.00'],
      ['2024-03-05', 'Nómina marzo', 'Salary', 'Checking', '+$2,500.00'],
      ['2024-03-02', 'Mercado', 'Groceries', 'Checking', '\u2212$45.50'],
      ['2024-03-02', 'Renta', 'Alquiler', 'Savings', '\u2212$45.50'],
    ]);
    assert.deepEqual(await session.evaluate(() => [...document.querySelectorAll('#transactionTable tbody td:nth-child(6)')]
      .map((cell) => cell.className)), ['negative', 'negative', 'positive', '', 'positive', 'negative', 'negative']);
    // 2500.00 + 45.50 income, 45.50 + 45.50 + 12.00 + 3.00 expenses; the transfer counts only in the number.
    assert.equal(await session.evaluate(() => document.getElementById('totals').textContent), '7 \u00b7 Net savings: $2,439.50');
    assert.equal(await session.evaluate(() => window.pwned), undefined);
  });

  await t.test('the head: select-all box, sort buttons with the arrow on the sort column, an empty last cell', async () => {
    await session.evaluate(show, { sort: 'amount', ascending: true });
    assert.deepEqual(await session.evaluate(() => [...document.querySelectorAll('#transactionTable thead th')].map((cell) => [
      cell.textContent, cell.querySelector('button')?.dataset.action ?? cell.querySelector('input')?.getAttribute('aria-label') ?? null])), [
      ['', 'Select all'], ['Date ', 'sort:date'], ['Description ', 'sort:description'], ['Category ', 'sort:category'],
      ['Account ', 'sort:account'], ['Amount \u2191', 'sort:amount'], ['', null]]);
  });

  await t.test('dates in the display format of the preferences', async () => {
    const formats = [['iso', '2024-03-02'], ['dmy', '02/03/2024'], ['mdy', '03/02/2024'], ['auto', '3/2/2024']];
    for (const [format, shown] of formats) {
      await session.evaluate((f) => { state.settings.dateFormat = f; }, format);
      await session.evaluate(show, {});
      const cell = await session.evaluate(() => document.querySelector('#transactionTable tr[data-row="t4"] td:nth-child(2)').textContent);
      assert.equal(cell, shown, format);
    }
    await session.evaluate(() => { state.settings.dateFormat = 'iso'; });
  });

  await t.test('search: case-insensitive, accent-sensitive, over texts, names, the transfer word and the stored date', async () => {
    const cases = [
      // [language, search, rows]
      ['en', 'transfer', ['t3']],
      ['en', 'TRANSFER', ['t3']],
      ['es', 'transfer', ['t3']],
      ['es', 'TRANSFERENCIA', ['t3']],
      ['en', 'transferencia', []],
      ['es', 'alimentación', ['t5', 't2']],
      ['es', 'ALIMENTACIÓN', ['t5', 't2']],
      ['es', 'alimentacion', []],
      ['en', 'groceries', ['t5', 't2']],
      ['en', 'alimentación', []],
      ['en', 'fruta', ['t2']],
      ['en', '2024-03-02', ['t2', 't4']],
      ['en', '3/2/2024', []],
      ['en', ' ', ['t9', 't5', 't6', 't3', 't1', 't2', 't4']],
      ['en', '45.50', []],
      ['en', 'savings', ['t6', 't3', 't4']],
      // The expense t5 carries a3 as a leftover destination: it never touches that account.
      ['en', '<img', ['t9']],
      ['en', '</td>&amp;', ['t9']],
      ['en', 'nothing like this', []],
    ];
    for (const [language, text, rows] of cases) {
      await session.evaluate(show, { lang: language });
      assert.deepEqual(await typeSearch(text), rows, `${language} "${text}"`);
    }
    assert.deepEqual(await session.evaluate(() => [document.querySelector('#transactionTable .empty')?.textContent,
      document.getElementById('selectAll'), document.getElementById('totals').textContent]), ['No data to display', null, '0 \u00b7 Net savings: $0.00']);
    await typeSearch('');
    assert.equal(await session.evaluate(() => window.pwned), undefined);
  });

  await t.test('filters: type, and an account by its own rows and by the transfers it receives', async () => {
    const cases = [
      [{ type: 'income' }, ['t6', 't1']],
      [{ type: 'transfer' }, ['t3']],
      [{ type: 'expense', account: 'a1' }, ['t5', 't2']],
      [{ account: 'a2' }, ['t6', 't3', 't4']],
      [{ account: 'a3' }, ['t9']],
      // An account that is not in the ledger filters nothing.
      [{ account: 'nobody' }, ['t9', 't5', 't6', 't3', 't1', 't2', 't4']],
    ];
    for (const [view, rows] of cases) {
      await session.evaluate(show, view);
      assert.deepEqual(await session.evaluate(rowIds), rows, JSON.stringify(view));
    }
    await session.evaluate(show, { type: 'expense', account: 'a2' });
    assert.deepEqual(await session.evaluate(() => [document.getElementById('filterType').value, document.getElementById('filterAccount').value]),
      ['expense', 'a2']);
  });

  await t.test('deleting the account the filter names lists every account again: select, list, totals and export agree', async () => {
    await session.evaluate(show, {});
    await session.evaluate(() => action('add:accounts'));
    await session.waitFor(() => document.getElementById('modal').open);
    await session.fill('#fields [name=name]', 'Spare');
    await session.click('#save');
    await session.waitFor(() => !document.getElementById('modal').open);
    const spare = await session.evaluate(() => state.accounts.at(-1).id);
    await session.choose('#filterAccount', spare);
    assert.deepEqual(await session.evaluate(rowIds), []);

    await session.click('#nav [data-action="nav:accounts"]');
    session.answerConfirm(true);
    await session.click(`#content [data-action="delete:accounts:${spare}"]`);
    await session.waitFor((id) => !state.accounts.some((account) => account.id === id), spare);
    await session.click('#nav [data-action="nav:transactions"]');
    assert.deepEqual(await session.evaluate(() => {
      const filter = document.getElementById('filterAccount');
      return [filter.value, filter.selectedOptions[0].textContent, document.getElementById('totals').textContent];
    }), ['', 'All', '7 \u00b7 Net savings: $2,439.50']);
    assert.deepEqual(await session.evaluate(rowIds), ['t9', 't5', 't6', 't3', 't1', 't2', 't4']);
    const { text } = await session.download(() => session.click('#content [data-action="export"]'));
    assert.equal(text.split('\r\n').length, 1 + march.length);
  });

  await t.test('sorting by every column, stable in both directions', async () => {
    const cases = [
      ['date', ['t2', 't4', 't1', 't3', 't6', 't5', 't9'], ['t9', 't5', 't6', 't3', 't1', 't2', 't4']],
      ['description', ['t9', 't3', 't6', 't5', 't2', 't1', 't4'], ['t4', 't1', 't2', 't5', 't6', 't3', 't9']],
      // The transfer sorts under "—", before every name.
      ['category', ['t3', 't4', 't9', 't2', 't5', 't1', 't6'], ['t1', 't6', 't2', 't5', 't4', 't9', 't3']],
      ['account', ['t9', 't1', 't2', 't3', 't5', 't4', 't6'], ['t4', 't6', 't1', 't2', 't3', 't5', 't9']],
      ['amount', ['t9', 't5', 't2', 't4', 't6', 't3', 't1'], ['t1', 't3', 't2', 't4', 't6', 't5', 't9']],
    ];
    await session.evaluate(show, { sort: 'none-yet' });
    for (const [column, up, down] of cases) {
      await session.click(`#transactionTable button[data-action="sort:${column}"]`);
      assert.deepEqual(await session.evaluate(rowIds), up, `${column} ascending`);
      await session.click(`#transactionTable button[data-action="sort:${column}"]`);
      assert.deepEqual(await session.evaluate(rowIds), down, `${column} descending`);
    }
  });

  await t.test('typing a search keeps the focus, the caret and the toolbar, and empties the selection', async () => {
    await session.evaluate(show, {});
    await session.click('#transactionTable input[data-select="t1"]');
    await session.evaluate(() => { document.querySelector('.toolbar').marked = true; });
    await session.fill('#query', 'mes');
    await session.press('ArrowLeft');
    await session.press('n');
    const seen = await session.evaluate(() => ({
      focus: document.activeElement.id,
      value: document.activeElement.value,
      caret: document.activeElement.selectionStart,
      toolbar: document.querySelector('.toolbar').marked === true,
      selection: document.getElementById('selection').textContent,
      selected: selected.size,
      totals: document.getElementById('totals').textContent,
      query,
    }));
    assert.deepEqual({ ...seen, rows: await session.evaluate(rowIds) }, {
      focus: 'query', value: 'mens', caret: 3, toolbar: true, selection: '', selected: 0, totals: '1 \u00b7 Net savings: $0.00', query: 'mens', rows: ['t3'],
    });
    await session.press('Backspace');
    assert.deepEqual(await session.evaluate(() => [document.activeElement.value, document.activeElement.selectionStart]), ['mes', 2]);
    assert.deepEqual(await session.evaluate(rowIds), []);
    await session.fill('#query', '');
  });

  await t.test('ticking rows one by one ticks select-all, unticking one unticks it, without redrawing the table or moving a row', async () => {
    await session.evaluate(show, { type: 'income' });
    await session.evaluate(() => { document.querySelector('#transactionTable table').marked = true; });
    const rowTops = () => session.evaluate(() => [...document.querySelectorAll('#transactionTable tr')].map((row) => row.getBoundingClientRect().top));
    const look = () => session.evaluate(() => [document.getElementById('selectAll').checked, document.getElementById('selection').textContent,
      document.querySelector('#transactionTable table').marked === true, document.activeElement.dataset.select ?? null]);
    // The rows stay under the pointer: the next click must land on the row the user aimed at.
    const tops = await rowTops();
    await session.click('#transactionTable input[data-select="t6"]');
    assert.deepEqual(await look(), [false, '1 selected DeleteClear selection', true, 't6']);
    assert.deepEqual(await rowTops(), tops);
    await session.click('#transactionTable input[data-select="t1"]');
    assert.deepEqual(await look(), [true, '2 selected DeleteClear selection', true, 't1']);
    assert.deepEqual(await rowTops(), tops);
    await session.click('#transactionTable input[data-select="t6"]');
    assert.deepEqual(await look(), [false, '1 selected DeleteClear selection', true, 't6']);
  });

  await t.test('select-all adds or removes the listed rows only, and the bar counts every selected id', async () => {
    await session.evaluate(show, { type: 'income' });
    await session.evaluate(() => { selected.add('t7'); render(); });
    await session.click('#selectAll');
    assert.deepEqual(await session.evaluate(() => [[...selected].sort(), document.getElementById('selection').textContent,
      [...document.querySelectorAll('[data-select]')].map((box) => box.checked), document.getElementById('selectAll').checked]),
    [['t1', 't6', 't7'], '3 selected DeleteClear selection', [true, true], true]);
    await session.click('#selectAll');
    assert.deepEqual(await session.evaluate(() => [[...selected], document.getElementById('selection').textContent]), [['t7'], '1 selected DeleteClear selection']);
    await session.click('#selection button[data-action="clear"]');
    assert.deepEqual(await session.evaluate(() => [selected.size, document.getElementById('selection').innerHTML]), [0, '']);
  });

  await t.test('Delete of the selection asks first; Cancel keeps everything, OK removes and stores', async () => {
    await session.evaluate(show, {});
    await session.click('#transactionTable input[data-select="t2"]');
    await session.click('#transactionTable input[data-select="t9"]');
    session.answerConfirm(false);
    await session.click('#selection button[data-action="deleteSelected"]');
    assert.deepEqual(await session.evaluate(() => [state.transactions.length, selected.size]), [9, 2]);
    session.answerConfirm(true);
    await session.click('#selection button[data-action="deleteSelected"]');
    assert.deepEqual(session.questions.slice(-2), ['Delete this item?', 'Delete this item?']);
    assert.deepEqual(await session.evaluate(rowIds), ['t5', 't6', 't3', 't1', 't4']);
    await session.waitFor(() => document.getElementById('status').textContent === 'Data saved');
    const stored = await session.evaluate(readDatabase);
    assert.deepEqual(stored.state.transactions.map((x) => x.id), ['t1', 't3', 't4', 't5', 't6', 't7', 't8']);
    assert.equal(await session.evaluate(() => document.getElementById('totals').textContent), '5 \u00b7 Net savings: $2,488.00');
    assert.deepEqual(pageErrors(session), []);
  });
});

test('transactions view in Spanish, and an empty month', async (t) => {
  const session = await openLedgerPage(t, { language: 'es-ES' });
  await startFrom(session, marchLedger({ lang: 'auto', region: 'auto', currency: 'EUR', dateFormat: 'auto' }));
  await session.evaluate(showMonth, ['transactions', '2024-03']);
  const seen = await session.evaluate(() => ({
    title: document.getElementById('title').textContent,
    search: [document.getElementById('query').placeholder, document.getElementById('query').getAttribute('aria-label')],
    types: [...document.querySelectorAll('#filterType option')].map((o) => [o.value, o.textContent]),
    accounts: [...document.querySelectorAll('#filterAccount option')].map((o) => o.textContent).slice(0, 3),
    labels: ['filterType', 'filterAccount', 'period'].map((id) => document.getElementById(id).getAttribute('aria-label')),
    buttons: [...document.querySelectorAll('.toolbar button')].map((b) => [b.dataset.action, b.textContent, !!b.querySelector('svg')]),
    head: [...document.querySelectorAll('#transactionTable thead th')].map((cell) => cell.textContent),
    selectAll: document.getElementById('selectAll').getAttribute('aria-label'),
    edit: document.querySelector('#transactionTable tbody td:last-child').textContent,
    transfer: document.querySelector('tr[data-row="t3"]').cells[3].textContent,
    date: document.querySelector('tr[data-row="t1"]').cells[1].textContent,
    amount: document.querySelector('tr[data-row="t1"]').cells[5].textContent,
    totals: document.getElementById('totals').textContent,
  }));
  assert.deepEqual(seen, {
    title: 'Movimientos',
    search: ['Buscar…', 'Buscar…'],
    types: [['', 'Todos'], ['income', 'Ingresos'], ['expense', 'Gastos'], ['transfer', 'Transferencia']],
    accounts: ['Todos', 'Checking', 'Savings'],
    labels: ['filterType', 'filterAccount', 'Periodo'],
    buttons: [['import', 'Importar CSV', false], ['export', 'Exportar CSV', true]],
    head: ['', 'Fecha \u2193', 'Concepto ', 'Categoría ', 'Cuenta ', 'Importe ', ''],
    selectAll: 'Seleccionar todos',
    edit: 'Editar ',
    transfer: 'Transferencia',
    date: '5/3/2024',
    amount: '+2500,00\u00a0€',
    totals: '7 · Ahorro neto: 2439,50\u00a0€',
  });
  await session.click('#transactionTable input[data-select="t1"]');
  assert.equal(await session.evaluate(() => document.getElementById('selection').textContent), '1 seleccionados EliminarBorrar selección');

  await session.evaluate(showMonth, ['transactions', '2023-07']);
  assert.deepEqual(await session.evaluate(() => [document.querySelector('#transactionTable').textContent,
    document.getElementById('selectAll'), document.getElementById('totals').textContent]), ['No hay datos que mostrar', null, '0 · Ahorro neto: 0,00\u00a0€']);
  assert.deepEqual(pageErrors(session), []);
});

/**
 * Runs in the page: how the content area's table fits its box, with the date, the amount, the
 * description and the category at the given cell positions. A cell's lines are the distinct tops
 * of its text's boxes.
 */
function tableFit([dateAt, amountAt, wordAt, categoryAt]) {
  const wrap = document.querySelector('#content .tablewrap');
  const right = wrap.getBoundingClientRect().right;
  const lines = (cell) => {
    const range = document.createRange();
    range.selectNodeContents(cell);
    return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size;
  };
  const rows = [...wrap.querySelectorAll('tbody tr')];
  return {
    overflow: wrap.scrollWidth - wrap.clientWidth,
    amountsInView: rows.every((row) => row.cells[amountAt].getBoundingClientRect().right <= right),
    datesAndAmountsOneLine: rows.every((row) => lines(row.cells[dateAt]) === 1 && lines(row.cells[amountAt]) === 1),
    wordBroken: rows.some((row) => lines(row.cells[wordAt]) > 1),
    categoriesWhole: rows.every((row) => lines(row.cells[categoryAt]) === 1),
  };
}

test('a word longer than its column breaks inside itself; dates, amounts and ordinary words stay whole, amounts in view', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  const d = marchLedger();
  // 244 characters without a blank, within the form's limit of 250; a 100-character account name.
  const word = `Ref:${'0123456789'.repeat(24)}`;
  for (const x of d.transactions.filter((x) => ['t1', 't3'].includes(x.id))) x.description = word;
  d.accounts[1].name = 'S'.repeat(100);
  await startFrom(session, d);
  const languages = [
    { lang: 'en', region: 'en-US', currency: 'USD', dateFormat: 'iso' },
    { lang: 'es', region: 'es-ES', currency: 'EUR', dateFormat: 'dmy' },
  ];
  // The full table starts with the row's checkbox; the compact ones of the summary and the reports do not.
  const views = [['transactions', 1, 5, 2, 3], ['summary', 0, 4, 1, 2], ['reports', 0, 4, 1, 2]];
  // The usual window, and the narrowest the program allows.
  for (const [width, height] of [[1200, 780], [900, 600]]) {
    await session.setViewport(width, height);
    for (const settings of languages) {
      for (const [view, ...cells] of views) {
        await t.test(`${view}, ${settings.lang}, ${width} × ${height}`, async () => {
          await session.evaluate(([s, v]) => {
            Object.assign(state.settings, s);
            period = '2024-03';
            page = v;
            render();
          }, [settings, view]);
          assert.deepEqual(await session.evaluate(tableFit, cells),
            { overflow: 0, amountsInView: true, datesAndAmountsOneLine: true, wordBroken: true, categoriesWhole: true });
        });
      }
    }
  }
  assert.deepEqual(pageErrors(session), []);
});

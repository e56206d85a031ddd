// The summary and reports views: the welcome panel, the metric tiles, the six-month chart across a
// year boundary, in time zones on both sides of UTC and at the start of year 0000, the expense
// distribution, the recent list, reports by month and by year, both languages, and names that hold
// markup.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fc from 'fast-check';
import { engine } from './harness.mjs';
import { openLedgerPage, startFrom, pageErrors } from './ledger-storage.mjs';
import { entry, hostile, cellTexts, showMonth } from './view-fixtures.mjs';
import { file, chooseThrough, notice, dismissNotice, inits } from './file-intake.mjs';

/** January 2024 holds eight transactions; the chart reaches back to August 2023. */
function januaryLedger(settings = {}) {
  return {
    version: 1,
    settings: { lang: 'en', theme: 'light', currency: 'USD', region: 'en-US', dateFormat: 'iso', ...settings },
    accounts: [
      { id: 'a1', name: 'Checking', kind: 'bank', initial: 100000 },
      { id: 'a2', name: 'Savings', kind: 'savings', initial: 5000 },
      { id: 'a3', name: hostile, kind: 'cash', initial: 0 },
    ],
    categories: [
      { id: 'salary', name: 'Nómina', en: 'Salary', type: 'income', color: '#159d88', symbol: 'categories' },
      { id: 'food', name: 'Alimentación', en: 'Groceries', type: 'expense', color: '#6593cb', symbol: 'categories' },
      { id: 'rent', name: 'Alquiler', type: 'expense', color: '#d79b65', symbol: 'categories' },
      { id: 'fun', name: hostile, type: 'expense', color: '#8e7ac9', symbol: 'categories' },
      { id: 'unused', name: 'Unused', type: 'expense', color: '#8998a0', symbol: 'categories' },
    ],
    transactions: [
      entry('x1', '2023-08-10', 'income', 1000, 'a1', 'salary', 'August pay'),
      entry('j1', '2024-01-01', 'expense', 4000, 'a1', 'food', 'Jan food'),
      entry('x2', '2023-09-30', 'expense', 500, 'a1', 'food', 'September food'),
      entry('j2', '2024-01-15', 'income', 8000, 'a1', 'salary', 'Jan pay'),
      entry('j3', '2024-01-20', 'expense', 2000, 'a2', 'rent', 'Jan rent'),
      entry('j4', '2024-01-20', 'transfer', 300, 'a1', '', 'Jan move', { destination: 'a2' }),
      entry('x3', '2023-12-31', 'income', 2000, 'a1', 'salary', 'December pay'),
      entry('j5', '2024-01-31', 'expense', 2100, 'a1', 'fun', 'Jan fun'),
      entry('j6', '2024-01-05', 'expense', 100, 'a1', 'food', 'Jan snack 1'),
      entry('j7', '2024-01-05', 'expense', 100, 'a1', 'rent', 'Jan snack 2'),
      entry('j8', '2024-01-02', 'income', 50, 'a3', 'salary', 'Jan tip'),
      entry('x4', '2023-07-31', 'income', 999, 'a1', 'salary', 'July pay'),
      entry('x5', '2024-02-01', 'expense', 700, 'a1', 'food', 'February food'),
      entry('x6', '2099-05-01', 'income', 111, 'a2', 'salary', 'Far future'),
    ],
    budgets: [],
    goals: [],
    recurring: [],
  };
}

/** Runs in the page: what the content area shows, panel by panel. */
function readView() {
  const content = document.getElementById('content');
  const text = (element) => element?.textContent ?? null;
  return {
    welcome: text(content.querySelector('.welcome')),
    toolbar: [...content.querySelectorAll('.toolbar > *')].map((element) => element.id || element.dataset.action || element.className),
    tiles: [...content.querySelectorAll('.metrics .metric')].map((tile) => [text(tile.querySelector('.label')).trim(),
      text(tile.querySelector('.amount')), tile.querySelector('.amount').className]),
    panels: [...content.querySelectorAll('.panel h2')].map(text),
    distribution: [...content.querySelectorAll('.lineitem')].map((item) => [text(item.querySelector('.between span')),
      text(item.querySelector('.between strong')), item.querySelector('.progress span').getAttribute('style')]),
    empties: content.querySelectorAll('.empty').length,
  };
}

/** Runs in the page: the chart's bars as [height style, title] and its labels and legend. */
function readChart() {
  const chart = document.querySelector('#content .chart');
  return {
    label: [chart.getAttribute('role'), chart.getAttribute('aria-label')],
    bars: [...chart.querySelectorAll('.barpair')].map((pair) => [...pair.children].map((bar) => [bar.className, bar.getAttribute('style').replace(/^height:/, ''), bar.title])),
    labels: [...document.querySelectorAll('#content .chartlabels span')].map((span) => span.textContent),
    legend: [...document.querySelectorAll('#content .legend span')].map((span) => [span.querySelector('i').getAttribute('style'), span.textContent]),
  };
}

const share = (part, whole) => `${(part / whole) * 100}%`;

test('summary and reports of a ledger', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });

  await t.test('without accounts: the welcome panel above everything and a zero balance', async () => {
    const seen = await session.evaluate(readView);
    assert.equal(seen.welcome, 'Your finances, in controlCreate your first account or explore with sample data.Create account Load sample data');
    assert.deepEqual(await session.evaluate(() => [...document.querySelectorAll('.welcome button')].map((b) => [b.dataset.action, b.className, b.children.length])),
      [['add:accounts', 'primary', 0], ['demo', '', 0]]);
    assert.equal(await session.evaluate(() => document.getElementById('content').firstElementChild.className), 'welcome');
    assert.deepEqual(seen.tiles[0], ['Total balance', '$0.00', 'amount']);
  });

  await startFrom(session, januaryLedger());
  await session.evaluate(showMonth, ['summary', '2024-01']);

  await t.test('tiles: the balance of every date and account, the month\'s income, expenses and net savings', async () => {
    const seen = await session.evaluate(readView);
    assert.equal(seen.welcome, null);
    assert.deepEqual(seen.toolbar, ['period']);
    // Opening 1050.00, income 10 + 20 + 80 + 0.50 + 9.99 + 1.11, expenses 5 + 83 + 7; the transfer counts nowhere.
    assert.deepEqual(seen.tiles, [
      ['Total balance', '$1,076.60', 'amount'],
      ['Income', '$80.50', 'amount positive'],
      ['Expenses', '$83.00', 'amount negative'],
      ['Net savings', '-$2.50', 'amount negative'],
    ]);
    assert.deepEqual(seen.panels, ['Income and expense trend', 'Expenses by category', 'Recent transactions']);
  });

  await t.test('distribution: largest first, equal totals in category order, shares of the month\'s expenses', async () => {
    assert.deepEqual((await session.evaluate(readView)).distribution, [
      ['Groceries', '$41.00', `width:${share(4100, 8300)};background:#6593cb`],
      ['Alquiler', '$21.00', `width:${share(2100, 8300)};background:#d79b65`],
      [hostile, '$21.00', `width:${share(2100, 8300)};background:#8e7ac9`],
    ]);
  });

  await t.test('chart: August to January across the year boundary, scaled to the tallest bar', async () => {
    const zero = '0%';
    const chart = await session.evaluate(readChart);
    assert.deepEqual(chart.label, ['img', 'Income and expense trend']);
    assert.deepEqual(chart.labels, ['Aug', 'Sep', 'Oct', 'Nov', 'Dec', 'Jan']);
    assert.deepEqual(chart.bars.map((pair) => pair.map(([, height]) => height)), [
      [share(1000, 8300), zero], [zero, share(500, 8300)], [zero, zero], [zero, zero], [share(2000, 8300), zero], [share(8050, 8300), '100%'],
    ]);
    assert.deepEqual(chart.bars[5], [['bar', share(8050, 8300), 'Jan Income $80.50'], ['bar expense', '100%', 'Jan Expenses $83.00']]);
    assert.deepEqual(chart.bars[2][0], ['bar', zero, 'Oct Income $0.00']);
    assert.deepEqual(chart.legend, [['background:#159d88', 'Income'], ['background:#d79b65', 'Expenses']]);
  });

  await t.test('recent: the six latest of the month, a day\'s transactions in stored order, compact rows', async () => {
    assert.deepEqual(await session.evaluate(cellTexts, '#content .panel:last-child'), [
      ['2024-01-31', 'Jan fun', hostile, 'Checking', '\u2212$21.00'],
      ['2024-01-20', 'Jan rent', 'Alquiler', 'Savings', '\u2212$20.00'],
      ['2024-01-20', 'Jan move', 'Transfer', 'Checking \u2192 Savings', '$3.00'],
      ['2024-01-15', 'Jan pay', 'Salary', 'Checking', '+$80.00'],
      ['2024-01-05', 'Jan snack 1', 'Groceries', 'Checking', '\u2212$1.00'],
      ['2024-01-05', 'Jan snack 2', 'Alquiler', 'Checking', '\u2212$1.00'],
    ]);
    assert.deepEqual(await session.evaluate(() => [[...document.querySelectorAll('#content thead th')].map((th) => th.textContent),
      document.querySelectorAll('#content input, #content tbody button').length,
      document.querySelector('#content .panel:last-child .panelhead button').dataset.action,
      document.querySelector('#content .panel:last-child .panelhead button').textContent]),
    [['Date', 'Description', 'Category', 'Account', 'Amount'], 1, 'nav:transactions', 'Transactions']);
    assert.equal(await session.evaluate(() => window.pwned), undefined);
  });

  await t.test('recent is a stable sort by date, newest first, cut to six, whatever the ties', async () => {
    // Few distinct days, so that ties fall on both sides of the cut; ids number the stored order.
    const lists = fc.sample(fc.array(fc.constantFrom('2024-01-01', '2024-01-02', '2024-01-03', '2024-01-09'), { maxLength: 14 }), 300)
      .map((dates) => dates.map((date, i) => ({ id: `t${i}`, date })));
    const expected = lists.map((list) => [...list].sort((a, b) => b.date.localeCompare(a.date)).slice(0, 6).map((x) => x.id));
    assert.deepEqual(await session.evaluate((all) => all.map((list) => recent(list).map((x) => x.id)), lists), expected);
  });

  await t.test('an empty month: zero tiles, net savings positive, placeholders, the chart of the other months', async () => {
    await session.evaluate(showMonth, ['summary', '2023-10']);
    const zero = '0%';
    const seen = await session.evaluate(readView);
    assert.deepEqual(seen.tiles.slice(1), [['Income', '$0.00', 'amount positive'], ['Expenses', '$0.00', 'amount negative'],
      ['Net savings', '$0.00', 'amount positive']]);
    assert.equal(seen.empties, 2);
    const chart = await session.evaluate(readChart);
    assert.deepEqual(chart.labels, ['May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct']);
    assert.deepEqual(chart.bars.map((pair) => pair.map(([, height]) => height)), [
      [zero, zero], [zero, zero], [share(999, 1000), zero], ['100%', zero], [zero, share(500, 1000)], [zero, zero],
    ]);
  });

  await t.test('reports by month: three tiles, distribution, the chart, every transaction in stored order', async () => {
    await session.evaluate(() => { reportYear = false; });
    await session.evaluate(showMonth, ['reports', '2024-01']);
    const seen = await session.evaluate(readView);
    assert.deepEqual(seen.toolbar, ['period', 'reportMode', 'spacer', 'exportReport', 'print']);
    assert.deepEqual(await session.evaluate(() => [document.getElementById('reportMode').value,
      document.getElementById('reportMode').getAttribute('aria-label'),
      [...document.querySelectorAll('#reportMode option')].map((o) => [o.value, o.textContent]),
      [...document.querySelectorAll('#content .toolbar button')].map((b) => [b.textContent, b.className, b.children.length])]),
    ['month', 'reportMode', [['month', 'Month'], ['year', 'Year']], [['Export CSV', '', 0], ['Print report', '', 0]]]);
    assert.deepEqual(seen.tiles, [['Income', '$80.50', 'amount positive'], ['Expenses', '$83.00', 'amount negative'], ['Net savings', '-$2.50', 'amount negative']]);
    assert.deepEqual(seen.panels, ['Expenses by category', 'Income and expense trend', 'Transactions']);
    assert.equal(seen.distribution.length, 3);
    assert.deepEqual((await session.evaluate(cellTexts, '#content .panel:last-child')).map((cells) => cells[1]),
      ['Jan food', 'Jan pay', 'Jan rent', 'Jan move', 'Jan fun', 'Jan snack 1', 'Jan snack 2', 'Jan tip']);
    assert.equal(await session.evaluate(() => document.querySelector('#content .dashboard')), null);
  });

  await t.test('reports by year: the whole year in tiles, distribution and table; the chart still ends at the month', async () => {
    await session.evaluate(() => { reportYear = true; });
    await session.evaluate(showMonth, ['reports', '2024-01']);
    const seen = await session.evaluate(readView);
    assert.equal(await session.evaluate(() => document.getElementById('reportMode').value), 'year');
    assert.deepEqual(seen.tiles, [['Income', '$80.50', 'amount positive'], ['Expenses', '$90.00', 'amount negative'], ['Net savings', '-$9.50', 'amount negative']]);
    assert.deepEqual(seen.distribution.map(([name, total]) => [name, total]), [['Groceries', '$48.00'], ['Alquiler', '$21.00'], [hostile, '$21.00']]);
    assert.deepEqual((await session.evaluate(cellTexts, '#content .panel:last-child')).map((cells) => cells[1]),
      ['Jan food', 'Jan pay', 'Jan rent', 'Jan move', 'Jan fun', 'Jan snack 1', 'Jan snack 2', 'Jan tip', 'February food']);
    assert.deepEqual((await session.evaluate(readChart)).labels, ['Aug', 'Sep', 'Oct', 'Nov', 'Dec', 'Jan']);
    await session.evaluate(() => { reportYear = false; });
    assert.deepEqual(pageErrors(session), []);
    assert.equal(await session.evaluate(() => window.pwned), undefined);
  });
});

/**
 * Runs in the page: every piece of text of the title and the content area that is laid out, with
 * the colour it is drawn in, the colour it lies on (its own and its ancestors' backgrounds laid over
 * white paper) and the contrast between the two.
 */
function readTextColours() {
  const rgba = (text) => {
    const [r, g, b, a = 1] = text.match(/[\d.]+/g).map(Number);
    return text.startsWith('color(') ? [r * 255, g * 255, b * 255, a] : [r, g, b, a];
  };
  const over = (below, [r, g, b, a]) => [r, g, b].map((channel, i) => channel * a + below[i] * (1 - a));
  const backgroundOf = (element) => {
    const layers = [];
    for (let node = element; node; node = node.parentElement) {
      const layer = rgba(getComputedStyle(node).backgroundColor);
      if (layer[3] > 0) layers.push(layer);
      if (layer[3] === 1) break;
    }
    return layers.reduceRight(over, [255, 255, 255]);
  };
  const luminance = (colour) => {
    const [r, g, b] = colour.map((channel) => {
      const c = channel / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const texts = [];
  for (const root of [document.getElementById('title'), document.getElementById('content')]) {
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
      const element = walker.currentNode.parentElement;
      if (!walker.currentNode.textContent.trim() || element.getClientRects().length === 0) continue;
      const background = backgroundOf(element);
      const colour = over(background, rgba(getComputedStyle(element).color));
      const [lighter, darker] = [luminance(background), luminance(colour)].sort((a, b) => b - a);
      texts.push({ text: walker.currentNode.textContent.trim(), background: luminance(background),
        contrast: (lighter + 0.05) / (darker + 0.05), className: element.className });
    }
  }
  return texts;
}

test('a printed report is dark text on light paper in either appearance, and the screen keeps its own',
  { skip: engine === 'webkit' && 'WebDriver cannot lay the page out for print' }, async (t) => {
    const session = await openLedgerPage(t, { language: 'en-US' });
    for (const theme of ['light', 'dark']) {
      await t.test(theme, async () => {
        await startFrom(session, januaryLedger({ theme }));
        await session.evaluate(showMonth, ['reports', '2024-01']);
        await session.emulateMedia('print');
        const printed = await session.evaluate(readTextColours);
        await session.emulateMedia('screen');
        const onScreen = await session.evaluate(() => getComputedStyle(document.querySelector('#content .panel')).backgroundColor);

        assert.ok(printed.length > 40, 'the report\'s texts are laid out');
        assert.ok(printed.some(({ className }) => className.includes('positive')) && printed.some(({ className }) => className.includes('negative')),
          'amounts of both signs are printed');
        const unreadable = printed.filter(({ background, contrast }) => background < 0.8 || contrast < 3);
        assert.deepEqual(unreadable, [], 'every text lies on a light background with at least 3:1 contrast');
        assert.equal(onScreen, theme === 'dark' ? 'rgb(32, 46, 53)' : 'rgb(255, 255, 255)');
      });
    }
  });

test('summary in Spanish', async (t) => {
  const session = await openLedgerPage(t, { language: 'es-ES' });
  const welcome = await session.evaluate(() => document.querySelector('.welcome').textContent);
  assert.equal(welcome, 'Tus finanzas, bajo controlCrea tu primera cuenta o explora el programa con datos de ejemplo.Crear cuenta Cargar ejemplo');
  await startFrom(session, januaryLedger({ lang: 'auto', region: 'auto', currency: 'EUR' }));
  await session.evaluate(showMonth, ['summary', '2024-01']);
  const seen = await session.evaluate(readView);
  assert.deepEqual(seen.tiles, [
    ['Saldo total', '1076,60\u00a0€', 'amount'],
    ['Ingresos', '80,50\u00a0€', 'amount positive'],
    ['Gastos', '83,00\u00a0€', 'amount negative'],
    ['Ahorro neto', '-2,50\u00a0€', 'amount negative'],
  ]);
  assert.deepEqual(seen.panels, ['Evolución de ingresos y gastos', 'Gastos por categoría', 'Últimos movimientos']);
  assert.deepEqual(seen.distribution.map(([name]) => name), ['Alimentación', 'Alquiler', hostile]);
  assert.deepEqual(await session.evaluate(() => [document.querySelector('#content .panelhead button').textContent,
    [...document.querySelectorAll('#content thead th')].map((th) => th.textContent),
    document.querySelector('#content tr[data-row="j4"]').cells[2].textContent,
    [...document.querySelectorAll('#content .legend span')].map((span) => span.textContent),
    document.querySelector('#content .chart').getAttribute('aria-label')]),
  ['Movimientos', ['Fecha', 'Concepto', 'Categoría', 'Cuenta', 'Importe'], 'Transferencia', ['Ingresos', 'Gastos'], 'Evolución de ingresos y gastos']);
  await session.evaluate(() => { reportYear = true; });
  await session.evaluate(showMonth, ['reports', '2024-01']);
  assert.deepEqual(await session.evaluate(() => [...document.querySelectorAll('#content .toolbar option, #content .toolbar button')].map((e) => e.textContent)),
    ['Mes', 'Año', 'Exportar CSV', 'Imprimir informe']);
  assert.deepEqual((await session.evaluate(readView)).panels, ['Gastos por categoría', 'Evolución de ingresos y gastos', 'Movimientos']);
});

// Each month is named from a local day inside it: a label made from midnight UTC would name the
// month before west of UTC.
for (const timezone of ['America/Los_Angeles', 'Pacific/Kiritimati']) {
  test(`chart months in ${timezone}`, async (t) => {
    const session = await openLedgerPage(t, { language: 'en-US', timezone });
    const ledger = januaryLedger();
    ledger.transactions.push(entry('old', '0099-12-01', 'income', 400, 'a1', 'salary', 'Long ago'));
    await startFrom(session, ledger);
    await session.evaluate(showMonth, ['summary', '2024-01']);
    assert.deepEqual((await session.evaluate(readChart)).labels, ['Aug', 'Sep', 'Oct', 'Nov', 'Dec', 'Jan']);
    await session.evaluate(showMonth, ['summary', '2024-03']);
    assert.deepEqual((await session.evaluate(readChart)).labels, ['Oct', 'Nov', 'Dec', 'Jan', 'Feb', 'Mar']);
    // A year below 1000: its months are found and named like any other.
    await session.evaluate(showMonth, ['summary', '0100-02']);
    const chart = await session.evaluate(readChart);
    assert.deepEqual(chart.labels, ['Sep', 'Oct', 'Nov', 'Dec', 'Jan', 'Feb']);
    assert.deepEqual(chart.bars.map((pair) => pair[0][1]), ['0%', '0%', '0%', '100%', '0%', '0%']);
  });
}

/** Runs in the page: the panel titles, the tile amounts and the chart of the view now shown. */
function readPeriodView() {
  const content = document.getElementById('content');
  const texts = (selector) => [...content.querySelectorAll(selector)].map((element) => element.textContent);
  return {
    panels: texts('.panel h2'),
    tiles: texts('.metrics .amount'),
    labels: texts('.chartlabels span'),
    heights: [...content.querySelectorAll('.barpair')].map((pair) => [...pair.children].map((bar) => bar.style.height)),
  };
}

// The month field takes years from 0001 on, so an import is how a user reaches a month of year
// 0000. The chart of such a month starts at 0000-01, the first month a date can name, and so holds
// fewer than six months up to May.
test('summary and reports of a month early in year 0000, opened by a CSV import', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', ...inits() });
  const names = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun'];
  const seen = async () => ({ notice: await session.evaluate(notice), ...await session.evaluate(readPeriodView) });
  const open = async (view, title) => {
    await session.evaluate(dismissNotice);
    await session.click(`#nav button[data-action="nav:${view}"]`);
    await session.waitFor((text) => document.getElementById('title').textContent === text, title);
    return seen();
  };
  for (const month of [1, 3, 5, 6]) {
    await t.test(`0000-0${month}: the chart from Jan to ${names[month - 1]}`, async () => {
      await startFrom(session, januaryLedger());
      // The first row names the month that the import opens; the second is an income in January.
      await chooseThrough(session, 'import', file('year-zero.csv', ['date,type,account,category,description,amount',
        `0000-0${month}-15,expense,Checking,Groceries,Bread,2.50`, '0000-01-10,income,Checking,Salary,Pay,10'].join('\r\n')));
      assert.equal(await session.evaluate(() => document.getElementById('title').textContent), 'Transactions');
      assert.equal(await session.evaluate(notice), '2 transactions imported.');
      const labels = names.slice(0, month);
      const heights = labels.map((_, i) => [i === 0 ? '100%' : '0%', i === month - 1 ? '25%' : '0%']);
      const tiles = month === 1 ? ['$10.00', '$2.50', '$7.50'] : ['$0.00', '$2.50', '-$2.50'];
      const expected = { notice: '', labels, heights };

      assert.deepEqual(await open('summary', 'Overview'), { ...expected, tiles: ['$1,084.10', ...tiles],
        panels: ['Income and expense trend', 'Expenses by category', 'Recent transactions'] });
      const panels = ['Expenses by category', 'Income and expense trend', 'Transactions'];
      assert.deepEqual(await open('reports', 'Reports'), { ...expected, tiles, panels });
      await session.choose('#reportMode', 'year');
      await session.waitFor(() => document.querySelector('#reportMode option[selected]')?.value === 'year');
      assert.deepEqual(await seen(), { ...expected, tiles: ['$10.00', '$2.50', '$7.50'], panels });
      assert.deepEqual(pageErrors(session), []);
    });
  }
});

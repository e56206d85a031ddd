// The user guide: where it opens, its topics in both languages, its search, how it opens and
// closes, and the Help menu's word for it from the first render on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { engine } from './harness.mjs';
import { openLedgerPage, pageErrors } from './ledger-storage.mjs';

const titles = {
  es: ['Primeros pasos', 'Resumen', 'Cuentas', 'Movimientos y transferencias', 'Presupuestos', 'Objetivos de ahorro',
    'Movimientos recurrentes', 'Informes', 'Categorías', 'Importar y exportar CSV', 'Copias de seguridad y privacidad',
    'Idioma, moneda y apariencia', 'Atajos de teclado'],
  en: ['Getting started', 'Summary', 'Accounts', 'Transactions and transfers', 'Budgets', 'Savings goals',
    'Recurring transactions', 'Reports', 'Categories', 'CSV import and export', 'Backups and privacy',
    'Language, currency and appearance', 'Keyboard shortcuts'],
};

// The sentences each topic must hold word for word, by topic position.
const ruleSentences = {
  es: {
    0: ['Los datos de demostración solo se pueden cargar cuando no hay datos financieros.'],
    1: ['El saldo total refleja todas las cuentas y no solo el mes seleccionado.', 'El gráfico muestra seis meses hasta el mes elegido.'],
    2: ['El saldo se calcula a partir del saldo inicial y los movimientos registrados.',
      'Las cuentas vinculadas a movimientos o reglas recurrentes no se pueden eliminar hasta retirar esas referencias.'],
    3: ['Un traspaso entre cuentas propias no constituye ingreso ni gasto.',
      'Haz doble clic en una fila para editarla o clic derecho para editar, duplicar o eliminar.'],
    4: ['El presupuesto no impide registrar gastos.'],
    5: ['Es un seguimiento manual: modificarlo no mueve dinero entre cuentas ni crea movimientos.'],
    6: ['La próxima fecha avanza al registrar las operaciones.', 'No se ejecutan en segundo plano con la aplicación cerrada.'],
    7: ['El gráfico de evolución sigue mostrando los seis meses hasta el mes seleccionado.',
      'Exporta los movimientos del periodo en CSV o usa Imprimir para abrir el diálogo de impresión del sistema.'],
    8: ['No puedes eliminar una categoría mientras esté referenciada por movimientos, reglas recurrentes o presupuestos.'],
    9: ['Usa UTF-8 y comas como separador.', 'Encabezado: date,type,account,category,description,amount,destination,notes.',
      'Fecha AAAA-MM-DD; tipo income, expense o transfer; importe positivo con punto decimal.',
      'destination es la cuenta de destino de una transferencia; notes es opcional.', 'Para ingresos y gastos indica categoría.',
      'Se crean cuentas y categorías inexistentes cuando procede.', 'Ejemplo: 2026-12-01,expense,Efectivo,Alimentación,Pan,2.50,,.'],
    10: ['Guárdala fuera de la aplicación en un lugar seguro: no está cifrada.',
      'Restaurar una copia sustituye los datos actuales tras confirmación.', 'El CSV no sustituye a la copia JSON.'],
    11: ['La moneda es común a toda la contabilidad: cambiarla cambia la presentación, no convierte los importes.',
      'Se conservan hasta dos decimales, incluso en monedas sin fracción habitual.'],
  },
  en: {
    0: ['Demo data can only be loaded when there are no financial records.'],
    1: ['The total balance covers all accounts, not just the selected month.', 'The chart shows six months ending in the selected month.'],
    2: ['The balance is calculated from the opening balance and recorded transactions.',
      'Accounts referenced by transactions or recurring rules cannot be deleted until those references are removed.'],
    3: ['Moving money between your own accounts is neither income nor expense.',
      'Double-click a row to edit, or right-click to edit, duplicate or delete.'],
    4: ['Budgets do not prevent new expenses.'],
    5: ['Tracking is manual: updating a goal does not move money or create transactions.'],
    6: ['The next date advances when transactions are posted.', 'Rules do not run in the background while the app is closed.'],
    7: ['The trend chart still shows the six months ending in the selected month.',
      'Export period transactions as CSV or use Print to open the system print dialog.'],
    8: ['Categories referenced by transactions, recurring rules or budgets cannot be deleted.'],
    9: ['Use UTF-8 and comma separators.', 'Header: date,type,account,category,description,amount,destination,notes.',
      'Date YYYY-MM-DD; type income, expense or transfer; positive amount with a decimal point.',
      'destination is the destination account for a transfer; notes is optional.', 'Specify a category for income and expenses.',
      'Missing accounts and categories are created as needed.', 'Example: 2026-12-01,expense,Cash,Food,Bread,2.50,,.'],
    10: ['Keep it outside the app in a safe location: it is not encrypted.', 'Restoring replaces current data after confirmation.',
      'CSV is not a substitute for a JSON backup.'],
    11: ['Currency is shared across the ledger: changing it changes display, not amounts.',
      'Up to two decimal places are retained, even for currencies normally without fractional units.'],
  },
};

const shortcutsText = {
  es: 'F1: abrir el manual. Ctrl+N: nuevo movimiento. Ctrl+F: buscar movimientos. Ctrl+S: guardar un formulario abierto. Ctrl+E: exportar CSV. Ctrl+, : preferencias. Supr: eliminar movimientos seleccionados (con confirmación). Esc: cerrar diálogos. En macOS puedes utilizar Command en lugar de Ctrl.',
  en: 'F1: open the guide. Ctrl+N: new transaction. Ctrl+F: find transactions. Ctrl+S: save an open form. Ctrl+E: export CSV. Ctrl+, : settings. Delete: remove selected transactions (with confirmation). Esc: close dialogs. On macOS, Command can replace Ctrl.',
};

const chromeTexts = {
  es: { menu: 'Manual de usuario', title: 'Manual de usuario', close: 'Cerrar', search: 'Buscar en la ayuda…',
    none: ['Sin resultados', 'Prueba otra palabra.'] },
  en: { menu: 'User guide', title: 'User guide', close: 'Close', search: 'Search help…', none: ['No results', 'Try another word.'] },
};

const languages = { es: 'es-ES', en: 'en-US' };

/** What the guide shows: open or not, the listed topics, the current one, the article, the focus. */
function guide() {
  const dialog = document.getElementById('helpDialog');
  const article = document.getElementById('helpArticle');
  const topics = [...document.getElementById('helpTopics').children];
  return {
    open: dialog.open,
    topics: topics.map((topic) => topic.textContent),
    current: topics.filter((topic) => topic.getAttribute('aria-current') === 'true').map((topic) => topic.textContent),
    heading: article.querySelector('h3')?.textContent,
    text: article.querySelector('p')?.textContent,
    search: document.getElementById('helpSearch').value,
    focus: document.activeElement?.id || document.activeElement?.tagName,
  };
}

async function openByMenu(session) {
  await session.click('#menubar > details:nth-child(4) > summary');
  await session.click('#menubar button[data-action="manual"]');
}

/** Types `text` into the emptied search box; the empty text is typed as one character taken back. */
async function search(session, text) {
  await session.fill('#helpSearch', text || 'x');
  if (!text) await session.press('Backspace');
  return session.evaluate(guide);
}

for (const [language, tag] of Object.entries(languages)) {
  test(`the guide in ${language === 'es' ? 'Spanish' : 'English'}`, async (t) => {
    const session = await openLedgerPage(t, { language: tag });
    const texts = chromeTexts[language];

    await t.test('F1 opens it at the topic of each view, with the focus in the search box', async () => {
      const views = ['summary', 'transactions', 'accounts', 'budgets', 'goals', 'recurring', 'reports', 'categories', 'settings'];
      const expected = [1, 3, 2, 4, 5, 6, 7, 8, 11].map((position) => titles[language][position]);
      const shown = [];
      for (const view of views) {
        await session.click(`#nav [data-action="nav:${view}"]`);
        await session.press('F1');
        const state = await session.evaluate(guide);
        assert.equal(state.open, true, view);
        assert.deepEqual(state.current, [state.heading], view);
        assert.equal(state.focus, 'helpSearch', view);
        shown.push(state.heading);
        await session.press('Escape');
      }
      assert.deepEqual(shown, expected);
    });

    await t.test('its texts, and the Help menu entry that opens it', async () => {
      await session.click('#nav [data-action="nav:transactions"]');
      const menuLabel = await session.evaluate(() => document.querySelector('#menubar [data-action="manual"] span').textContent);
      assert.equal(menuLabel, texts.menu);
      await openByMenu(session);
      const shown = await session.evaluate(() => ({
        title: document.getElementById('helpTitle').textContent,
        close: document.getElementById('helpClose').textContent,
        xLabel: document.getElementById('helpX').getAttribute('aria-label'),
        placeholder: document.getElementById('helpSearch').placeholder,
        searchLabel: document.getElementById('helpSearch').getAttribute('aria-label'),
        heading: document.querySelector('#helpArticle h3').textContent,
      }));
      assert.deepEqual(shown, {
        title: texts.title, close: texts.close, xLabel: texts.close, placeholder: texts.search, searchLabel: texts.search,
        heading: titles[language][3],
      });
    });

    await t.test('the topic list holds the 13 topics; clicking one shows it and moves the focus to the article', async () => {
      assert.deepEqual((await session.evaluate(guide)).topics, titles[language]);
      const types = await session.evaluate(() => [...document.querySelectorAll('#helpTopics > *')].map((b) => `${b.tagName} ${b.type}`));
      assert.deepEqual(new Set(types), new Set(['BUTTON button']));
      for (const [position, title] of titles[language].entries()) {
        const topic = `#helpTopics > button:nth-child(${position + 1})`;
        // The list scrolls; as a user would, bring the topic into sight before clicking it.
        await session.evaluate((selector) => document.querySelector(selector).scrollIntoView({ block: 'nearest' }), topic);
        await session.click(topic);
        const state = await session.evaluate(guide);
        assert.deepEqual([state.heading, state.current, state.focus], [title, [title], 'helpArticle'], title);
        assert.equal(await session.evaluate(() => document.querySelectorAll('#helpArticle > *').length), 2, 'a title and one paragraph');
        if (position === 12) assert.equal(state.text, shortcutsText[language]);
        for (const sentence of ruleSentences[language][position] ?? []) {
          assert.ok(state.text.includes(sentence), `${title} holds "${sentence}"`);
        }
      }
    });

    await t.test('the search ignores case and surrounding blanks', async () => {
      const lists = [];
      for (const query of ['CSV', 'csv', '  csv \t']) lists.push((await search(session, query)).topics);
      assert.deepEqual(lists[1], lists[0]);
      assert.deepEqual(lists[2], lists[0]);
      const expected = language === 'es' ? ['Importar y exportar CSV', 'Atajos de teclado'] : ['CSV import and export', 'Keyboard shortcuts'];
      for (const title of expected) assert.ok(lists[0].includes(title), title);
      assert.ok(lists[0].length < 13);
    });

    await t.test('a query runs from the end of a title into the start of its text', async () => {
      const query = language === 'es' ? 'teclado f1' : 'shortcuts f1';
      assert.deepEqual((await search(session, query)).topics, [titles[language][12]]);
      // The title's last word and the text's first word with no blank between them match nothing.
      assert.deepEqual((await search(session, query.replace(' ', ''))).topics, []);
    });

    await t.test('no topic found: the list empties and the article says so; emptying the search lists all again', async () => {
      const none = await search(session, 'xyzzy');
      assert.deepEqual([none.topics, none.current, none.heading, none.text], [[], [], ...texts.none]);
      const all = await search(session, '');
      assert.deepEqual([all.topics, all.heading, all.current], [titles[language], titles[language][0], [titles[language][0]]]);
    });

    await t.test('the shown topic stays while it matches; then the first match is shown', async () => {
      await session.click('#helpTopics > button:nth-child(4)');
      const transactions = titles[language][3];
      // Matches the transactions topic and topics before it.
      const kept = await search(session, language === 'es' ? 'cuenta' : 'account');
      assert.ok(kept.topics.indexOf(transactions) > 0, 'an earlier topic matches too');
      assert.equal(kept.heading, transactions);
      // A query that the transactions topic does not hold.
      const budgets = titles[language][4];
      const moved = await search(session, budgets.toLowerCase());
      assert.equal(moved.topics.includes(transactions), false);
      assert.deepEqual([moved.topics[0], moved.heading, moved.current], [budgets, budgets, [budgets]]);
    });

    await t.test('clicking a topic during a search keeps the list filtered', async () => {
      const filtered = await search(session, 'csv');
      await session.click(`#helpTopics > button:nth-child(${filtered.topics.length})`);
      const state = await session.evaluate(guide);
      assert.deepEqual([state.topics, state.heading, state.search, state.focus],
        [filtered.topics, filtered.topics.at(-1), 'csv', 'helpArticle']);
    });

    if (language === 'es') {
      await t.test('accents are not folded', async () => {
        assert.equal((await search(session, 'categoria')).topics.includes('Categorías'), false);
        assert.equal((await search(session, 'categoría')).topics.includes('Categorías'), true);
      });
    }

    await t.test('opening it again while it is open changes nothing', async () => {
      const before = await search(session, 'csv');
      await session.press('F1');
      await session.evaluate(() => showHelp());
      assert.deepEqual(await session.evaluate(guide), before);
      assert.equal(await session.evaluate(() => document.querySelectorAll('dialog[open]').length), 1);
    });

    const closers = [
      ['Escape', () => session.press('Escape')],
      ['the × button', () => session.click('#helpX')],
      ['the close button', () => session.click('#helpClose')],
    ];
    for (const [name, close] of closers) {
      await t.test(`${name} closes it, and the next opening starts afresh`, async () => {
        if (!(await session.evaluate(guide)).open) await session.press('F1');
        // With the focus in the search box, which holds text.
        await session.fill('#helpSearch', 'csv');
        await close();
        assert.equal((await session.evaluate(guide)).open, false);
        await session.press('F1');
        const state = await session.evaluate(guide);
        assert.deepEqual([state.open, state.search, state.topics.length], [true, '', 13]);
      });
    }
    await session.press('Escape');
    assert.deepEqual(pageErrors(session), []);
  });
}

test('topic texts are set as plain text, never read as markup', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  await session.evaluate(() => {
    helpContent.en[1] = ['<i>Summary</i> & co', 'Read <b>this</b> <img src="x" onerror="window.ran = true">'];
  });
  await session.press('F1');
  const shown = await session.evaluate(() => ({
    button: document.querySelector('#helpTopics > button[aria-current="true"]').textContent,
    heading: document.querySelector('#helpArticle h3').textContent,
    text: document.querySelector('#helpArticle p').textContent,
    elements: document.querySelectorAll('#helpDialog i, #helpDialog b, #helpDialog img').length,
  }));
  assert.deepEqual(shown, {
    button: '<i>Summary</i> & co',
    heading: '<i>Summary</i> & co',
    text: 'Read <b>this</b> <img src="x" onerror="window.ran = true">',
    elements: 0,
  });
});

/** Init script: every label the Help menu's guide entry has had, in order. */
function recordGuideLabels() {
  window.guideLabels = [];
  new MutationObserver(() => {
    const label = document.querySelector('#menubar [data-action="manual"] span')?.textContent;
    if (label !== undefined && label !== window.guideLabels.at(-1)) window.guideLabels.push(label);
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

test('the Help menu names the guide from the first render on', async (t) => {
  const loads = [
    { name: 'with the guide\'s script in time' },
    { name: 'with the guide\'s script arriving late', slowDocuments: { 'help.js': 1500 },
      skip: engine === 'webkit' && 'the test host serves its documents at once; only Chromium\'s harness can hold one back' },
  ];
  for (const load of loads) {
    await t.test(load.name, { skip: load.skip }, async (t) => {
      const session = await openLedgerPage(t, { language: 'es-ES', init: recordGuideLabels, slowDocuments: load.slowDocuments });
      await session.waitFor(() => typeof showHelp === 'function');
      assert.deepEqual(await session.evaluate(() => window.guideLabels), ['Manual de usuario']);
      await openByMenu(session);
      assert.equal((await session.evaluate(guide)).heading, 'Resumen');
    });
  }
});

// The settings view and the field change handler: the five preferences are applied at once and
// saved, the currency asks first when accounts exist, refused values change nothing, and the
// month picker, the transaction filters and the report mode change the view state.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  ledger, openLedgerPage, readDatabase, startFrom, writeControlScript, statusAndNotice, waitForStatus,
} from './ledger-storage.mjs';
import { dismissNotice, inits, statusAndShownNotice } from './file-intake.mjs';

/** Runs in the page: the settings view as the user reads it. */
function settingsView() {
  const content = document.getElementById('content');
  const select = (element) => ({
    id: element.id, label: element.getAttribute('aria-label'), value: element.value,
    options: [...element.options].map((option) => [option.value, option.textContent]),
  });
  return {
    title: document.getElementById('title').textContent,
    panels: [...content.querySelectorAll('section.panel > .panelhead > h2')].map((heading) => heading.textContent),
    rows: [...content.querySelectorAll('.settingsrow')].map((row) => [row.querySelector('strong').textContent, select(row.querySelector('select'))]),
    note: content.querySelector('.settingsrow + p.muted.small')?.textContent,
    noteAfter: content.querySelector('p.muted.small')?.previousElementSibling.querySelector('select').id,
    buttons: [...content.querySelectorAll('button')].map((button) => [button.textContent, button.dataset.action, button.className, Boolean(button.querySelector('svg'))]),
    paragraphs: [...content.querySelectorAll('section.panel + section.panel p.muted')].map((p) => p.textContent),
  };
}

test('the settings view', async (t) => {
  const session = await openLedgerPage(t, { language: 'es-ES', ...inits([writeControlScript]) });
  await startFrom(session, ledger());
  await session.click('#nav [data-action="nav:settings"]');

  await t.test('shows the five preferences, the backup panel and the import panel', async () => {
    const view = await session.evaluate(settingsView);
    assert.equal(view.title, 'Preferencias');
    assert.deepEqual(view.panels, ['Preferencias', 'Exportar copia', 'Importar CSV', 'Gestión de datos']);
    assert.deepEqual(view.rows.map(([label, { id, label: name, value }]) => [label, id, name, value]), [
      ['Idioma', 'language', 'Idioma', 'auto'],
      ['Apariencia', 'appearance', 'appearance', 'auto'],
      ['Moneda', 'currency', 'Moneda', 'USD'],
      ['Formato regional', 'region', 'region', 'auto'],
      ['Fecha', 'dateFormat', 'dateFormat', 'auto'],
    ]);
    const options = Object.fromEntries(view.rows.map(([, select]) => [select.id, select.options]));
    assert.deepEqual(options.language, [['auto', 'Automático'], ['es', 'Español'], ['en', 'English']]);
    assert.deepEqual(options.appearance, [['auto', 'Automático'], ['light', 'Claro'], ['dark', 'Oscuro']]);
    assert.deepEqual(options.dateFormat, [['auto', 'Automático'], ['dmy', 'DD/MM/YYYY'], ['mdy', 'MM/DD/YYYY'], ['iso', 'YYYY-MM-DD']]);
    assert.deepEqual(options.currency.map(([code]) => code), await session.evaluate(() => [...currencyList]));
    assert.deepEqual(options.currency.find(([code]) => code === 'EUR'), ['EUR', 'EUR — euro']);
    assert.deepEqual(options.region[0], ['auto', 'Automático (es-ES)']);
    assert.deepEqual(options.region.slice(1), await session.evaluate(() => regionNames()));
    assert.ok(options.region.some(([tag, label]) => tag === 'es-MX' && label === 'México · es-MX'));
    assert.equal(view.noteAfter, 'currency');
    assert.equal(view.note, 'Moneda única de contabilidad. Cambiarla no convierte los importes. Se conservan hasta dos decimales, incluso en monedas sin fracción habitual.');
    assert.deepEqual(view.buttons, [['Exportar copia', 'backup', 'primary', true], ['Restaurar copia', 'restore', '', false],
      ['Importar CSV', 'import', '', false], ['Exportar CSV', 'exportAll', '', false],
      ['Cargar datos de demostración', 'demo', '', false], ['Restablecer datos', 'resetData', 'danger', false]]);
    assert.deepEqual(view.paragraphs, ['La copia JSON contiene todos los datos y preferencias. Guárdala en un lugar seguro.',
      await session.evaluate(() => t('csvHelp')),
      'Explora el programa con datos ficticios o elimina todos los datos financieros para empezar de nuevo. Se conservan tus preferencias.']);
  });

  await t.test('a new language redraws everything in it at once, and is saved', async () => {
    await session.evaluate(() => { window.writeControl.mode = 'hold'; selected.add('x'); });
    await session.choose('#language', 'en');
    const view = await session.evaluate(settingsView);
    assert.deepEqual([view.title, view.panels, await session.evaluate(() => document.documentElement.lang)],
      ['Settings', ['Settings', 'Export backup', 'Import CSV', 'Data management'], 'en']);
    const options = Object.fromEntries(view.rows.map(([, select]) => [select.id, select.options]));
    assert.deepEqual(options.currency.find(([code]) => code === 'EUR'), ['EUR', 'EUR — Euro']);
    assert.deepEqual(options.region[0], ['auto', 'Automatic (es-ES)']);
    const labels = options.region.slice(1).map(([, label]) => label);
    assert.ok(labels.includes('Mexico · es-MX'));
    assert.deepEqual(labels, [...labels].sort(new Intl.Collator('en').compare));
    assert.equal(await session.evaluate(() => document.querySelector('#menubar summary').textContent), 'File');
    assert.deepEqual([(await session.evaluate(statusAndNotice)).status, await session.evaluate(() => selected.size)], ['Saving…', 0]);
    // The write starts in the background once the change has been painted; it can be let through
    // only once it has started and is held.
    await session.waitFor(() => window.writeControl.held.length === 1);
    await session.evaluate(() => { window.writeControl.mode = 'pass'; window.writeControl.release(true); });
    await waitForStatus(session, 'Data saved');
    assert.equal((await session.evaluate(readDatabase)).state.settings.lang, 'en');
  });

  const saved = [
    ['appearance', 'dark', 'theme', () => document.body.classList.contains('dark'), true],
    ['appearance', 'light', 'theme', () => document.body.classList.contains('dark'), false],
    ['currency', 'JPY', 'currency', () => money(550).replace(/\s/g, ' '), '5,5 JPY'],
    ['region', 'es-MX', 'region', () => fmtdate('2026-03-07'), '7/3/2026'],
    ['dateFormat', 'iso', 'dateFormat', () => fmtdate('2026-03-07'), '2026-03-07'],
    ['dateFormat', 'dmy', 'dateFormat', () => fmtdate('2026-03-07'), '07/03/2026'],
  ];
  for (const [id, value, key, shown, expected] of saved) {
    await t.test(`${id} ${value} applies at once and is saved`, async () => {
      await session.choose(`#${id}`, value);
      assert.equal(await session.evaluate(shown), expected);
      assert.equal(await session.evaluate((s) => document.getElementById(s).value, id), value);
      await waitForStatus(session, 'Data saved');
      assert.equal((await session.evaluate(readDatabase)).state.settings[key], value);
    });
  }

  await t.test('the currency asks first when accounts exist; Cancel keeps the stored one and the selection', async () => {
    await session.evaluate(() => selected.add('kept'));
    const writes = await session.evaluate(() => window.writeControl.puts);
    session.answerConfirm(false);
    const asked = session.questions.length;
    await session.choose('#currency', 'EUR');
    assert.deepEqual(session.questions.slice(asked), ['Changing currency does not convert existing amounts. Continue?']);
    assert.deepEqual(await session.evaluate(() => [document.getElementById('currency').value, state.settings.currency, [...selected], window.writeControl.puts]),
      ['JPY', 'JPY', ['kept'], writes]);
    session.answerConfirm(true);
    await session.choose('#currency', 'EUR');
    assert.deepEqual(await session.evaluate(() => [document.getElementById('currency').value, selected.size]), ['EUR', 0]);
    await waitForStatus(session, 'Data saved');
    assert.equal((await session.evaluate(readDatabase)).state.settings.currency, 'EUR');
  });

  await t.test('refused values change nothing and show the stored value again', async () => {
    // Values no offered option carries, as a tampered control could send them.
    // A currency outside the list is ignored without a redraw; the others redraw the stored value.
    const cases = [['currency', 'XXX', '', false], ['region', 'xx-XX', '', true], ['language', 'fr', 'Invalid data', true],
      ['dateFormat', 'ymd', 'Invalid data', true]];
    for (const [id, value, notice, redrawn] of cases) {
      const before = await session.evaluate(() => JSON.stringify(state));
      const asked = session.questions.length;
      await session.evaluate(dismissNotice);
      await session.evaluate(([s, v]) => document.getElementById(s).add(new Option(v, v)), [id, value]);
      await session.choose(`#${id}`, value);
      assert.equal(await session.evaluate(() => JSON.stringify(state)), before, id);
      assert.equal(await session.evaluate((s) => document.getElementById(s).value, id) !== value, redrawn, id);
      assert.equal((await session.evaluate(statusAndShownNotice)).notice, notice, id);
      assert.equal(session.questions.length, asked);
    }
  });

  await t.test('nothing is changed while the page is busy', async () => {
    const before = await session.evaluate(() => JSON.stringify(state));
    await session.evaluate(() => {
      busy = true;
      const select = document.getElementById('language');
      select.value = 'es';
      select.dispatchEvent(new Event('change', { bubbles: true }));
      busy = false;
    });
    assert.equal(await session.evaluate(() => JSON.stringify(state)), before);
  });
});

test('preferences read back without a regional or date format', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-GB' });
  const d = ledger();
  delete d.settings.region;
  d.settings.dateFormat = '';
  await startFrom(session, d);
  await session.press('Control+,');
  assert.deepEqual(await session.evaluate(() => [document.getElementById('region').value, document.getElementById('dateFormat').value]), ['auto', 'auto']);
  await session.choose('#dateFormat', 'mdy');
  await waitForStatus(session, 'Data saved');
  const { settings } = (await session.evaluate(readDatabase)).state;
  assert.deepEqual([Object.hasOwn(settings, 'region'), settings.dateFormat], [false, 'mdy']);
});

test('a fresh ledger changes currency without a question; with storage failing a change applies on screen and reports the failed save', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', colorScheme: 'light', ...inits([writeControlScript]) });
  await session.press('Control+,');
  await session.choose('#currency', 'EUR');
  await session.waitFor(() => window.writeControl.puts === 1 && document.getElementById('status').textContent === 'Data saved');
  assert.deepEqual([session.questions, (await session.evaluate(readDatabase)).state.settings.currency], [[], 'EUR']);
  await session.evaluate(() => { window.writeControl.mode = 'fail'; });
  await session.choose('#appearance', 'dark');
  await waitForStatus(session, 'Data not saved · Export a backup');
  assert.deepEqual([await session.evaluate(() => document.body.classList.contains('dark')), (await session.evaluate(statusAndShownNotice)).notice],
    [true, 'Could not save. Export a backup.']);
});

test('the month picker, the transaction filters and the report mode', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  await startFrom(session, ledger());
  await session.click('#nav [data-action="nav:transactions"]');
  const viewState = () => session.evaluate(() => ({ period, filterType, filterAccount, reportYear, selected: selected.size, shown: document.getElementById('period').value }));
  const current = (await viewState()).period;
  const steps = [
    ['fill', '#period', '2024-02', { period: '2024-02', shown: '2024-02' }],
    ['fill', '#period', '', { period: '2024-02', shown: '2024-02' }],
    ['fill', '#period', '0000-05', { period: '2024-02', shown: '2024-02' }],
    ['choose', '#filterType', 'income', { filterType: 'income' }],
    ['choose', '#filterAccount', 'box', { filterAccount: 'box' }],
    ['choose', '#filterType', '', { filterType: '' }],
    ['nav', 'reports', null, {}],
    ['choose', '#reportMode', 'year', { reportYear: true }],
    ['choose', '#reportMode', 'month', { reportYear: false }],
  ];
  let expected = { period: current, filterType: '', filterAccount: '', reportYear: false, selected: 0, shown: current };
  for (const [how, selector, value, change] of steps) {
    await t.test(`${selector} ${JSON.stringify(value)}`, async () => {
      await session.evaluate(() => selected.add('x'));
      if (how === 'nav') await session.click(`#nav [data-action="nav:${selector}"]`);
      else await session[how](selector, value);
      expected = { ...expected, ...change };
      assert.deepEqual(await viewState(), expected);
    });
  }
  await t.test('are never stored', async () => {
    const stored = (await session.evaluate(readDatabase)).state;
    assert.deepEqual(stored, ledger());
  });
});

// Start-up: the first run, the chrome drawn in the resolved language, and each way the stored
// ledger can fail to load. The stored record must survive every failure untouched.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  ledger, holdDatabaseCreation, objectsToLeaving, openClosingPage, openLedgerPage, reloadLedgerPage, readDatabase, startFrom, statusAndNotice, pageErrors,
  upgradeDatabase,
} from './ledger-storage.mjs';
import { dismissNotice, recordNotices, statusAndShownNotice } from './file-intake.mjs';

const languages = [
  {
    language: 'es-ES',
    lang: 'es',
    saved: 'Datos guardados',
    error: 'Datos no guardados · Exporta una copia',
    notice: 'No se pudo guardar. Exporta una copia de seguridad.',
    menus: ['Archivo', 'Ver', 'Herramientas', 'Ayuda'],
    nav: ['Resumen', 'Movimientos', 'Cuentas', 'Presupuestos', 'Ahorros', 'Recurrentes', 'Informes', 'Categorías', 'Preferencias'],
    chrome: {
      title: 'Resumen', breadcrumb: 'FINANZAS PERSONALES', local: 'Datos locales · Offline', newButton: 'Nuevo movimiento',
      menubarLabel: 'Menú de aplicación', closeLabel: 'Cancelar', cancel: 'Cancelar', save: 'Guardar', themeLabel: 'Apariencia',
    },
  },
  {
    language: 'en-US',
    lang: 'en',
    saved: 'Data saved',
    error: 'Data not saved · Export a backup',
    notice: 'Could not save. Export a backup.',
    menus: ['File', 'View', 'Tools', 'Help'],
    nav: ['Overview', 'Transactions', 'Accounts', 'Budgets', 'Savings goals', 'Recurring', 'Reports', 'Categories', 'Settings'],
    chrome: {
      title: 'Overview', breadcrumb: 'PERSONAL FINANCE', local: 'Local data · Offline', newButton: 'New transaction',
      menubarLabel: 'Application menu', closeLabel: 'Cancel', cancel: 'Cancel', save: 'Save', themeLabel: 'Appearance',
    },
  },
];

function chrome() {
  const text = (id) => document.getElementById(id).textContent;
  return {
    lang: document.documentElement.lang,
    status: text('status'),
    menus: [...document.querySelectorAll('#menubar > details.appmenu > summary')].map((summary) => summary.textContent),
    nav: [...document.querySelectorAll('#nav > button.nav')].map((button) => button.textContent),
    chrome: {
      title: text('title'),
      breadcrumb: text('breadcrumb'),
      local: text('local'),
      newButton: text('new'),
      menubarLabel: document.getElementById('menubar').getAttribute('aria-label'),
      closeLabel: document.getElementById('close').getAttribute('aria-label'),
      cancel: text('cancel'),
      save: text('save'),
      themeLabel: document.getElementById('theme').getAttribute('aria-label'),
    },
  };
}

test('first run', async (t) => {
  for (const expected of languages) {
    await t.test(`creates the empty database and draws the chrome in ${expected.language}`, async (t) => {
      const session = await openLedgerPage(t, { language: expected.language });
      assert.deepEqual(await session.evaluate(readDatabase), { version: 1, stores: ['data'], records: 0, state: null });
      const seen = await session.evaluate(chrome);
      assert.deepEqual(seen, {
        lang: expected.lang, status: expected.saved, menus: expected.menus, nav: expected.nav, chrome: expected.chrome,
      });
      assert.deepEqual(pageErrors(session), []);
    });
  }

  await t.test('stores the record with the first change', async (t) => {
    const session = await openLedgerPage(t, { language: 'en-US', colorScheme: 'light' });
    await session.click('#theme');
    await session.waitFor(() => document.getElementById('status').textContent === 'Data saved');
    const stored = await session.evaluate(readDatabase);
    assert.equal(stored.records, 2, 'the ledger and the mark of its write');
    assert.equal(stored.state.settings.theme, 'dark');
    assert.equal(stored.state.categories.length, 9);
  });

  await t.test('shows only the static chrome and the loading status until the ledger is read', async (t) => {
    // An upgrade held open by the test keeps the page's own open request waiting.
    const session = await openClosingPage(t, { language: 'en-US', init: holdDatabaseCreation, initArg: true });
    await session.waitFor(() => document.getElementById('status').textContent === 'Loading data…');
    assert.deepEqual(await session.evaluate(() => ({
      menus: document.getElementById('menubar').children.length,
      nav: document.getElementById('nav').children.length,
      title: document.getElementById('title').textContent,
      inert: ['#menubar', 'aside', 'main'].map((selector) => document.querySelector(selector).inert),
      dialogInert: document.getElementById('modal').inert,
    })), { menus: 0, nav: 0, title: '', inert: [true, true, true], dialogInert: false });
    await session.evaluate(() => window.loadGate.release());
    await session.waitFor(() => document.querySelector('#nav .nav'));
    assert.deepEqual(await session.evaluate(() => ({
      status: document.getElementById('status').textContent,
      inert: ['#menubar', 'aside', 'main'].map((selector) => document.querySelector(selector).inert),
    })), { status: 'Data saved', inert: [false, false, false] });
  });

  await t.test('does not object to leaving while it only reads the stored ledger', async (t) => {
    const session = await openClosingPage(t, { language: 'en-US', init: holdDatabaseCreation, initArg: true });
    await session.waitFor(() => document.getElementById('status').textContent === 'Loading data…');
    assert.equal(await session.evaluate(objectsToLeaving), false);
    await session.evaluate(() => window.loadGate.release());
    await session.waitFor(() => document.querySelector('#nav .nav'));
    assert.equal(await session.evaluate(objectsToLeaving), false);
  });
});


test('a stored record that fails validation', async (t) => {
  for (const expected of languages) {
    await t.test(`opens on the defaults with the error in ${expected.language} and keeps the record`, async (t) => {
      const session = await openLedgerPage(t, { language: expected.language, colorScheme: 'light', init: recordNotices });
      const bad = ledger({ theme: 'dark' });
      bad.transactions.push({ id: 'x', date: '2024-02-30', type: 'expense', description: 'x', amount: 1, account: 'main', category: 'food', destination: '', notes: '' });
      await startFrom(session, bad);
      assert.deepEqual(await session.evaluate(statusAndShownNotice), { status: expected.error, notice: expected.notice });
      // The default ledger is shown: the stored dark appearance is not in force.
      assert.equal(await session.evaluate(() => document.body.classList.contains('dark')), false);

      // Each change stays in memory and fails to save again; the bad record stays as it was.
      await session.evaluate(dismissNotice);
      await session.click('#theme');
      await session.waitFor((text) => window.shownNotices.at(-1) === text, expected.notice);
      assert.deepEqual(await session.evaluate(statusAndShownNotice), { status: expected.error, notice: expected.notice });
      assert.equal(await session.evaluate(() => document.body.classList.contains('dark')), true);
      assert.deepEqual((await session.evaluate(readDatabase)).state, bad);
    });
  }

  await t.test('is replaced by a whole-ledger replacement, which clears the block', async (t) => {
    const session = await openLedgerPage(t, { language: 'en-US', colorScheme: 'light' });
    await startFrom(session, { version: 2 });
    assert.equal((await session.evaluate(statusAndNotice)).status, 'Data not saved · Export a backup');
    const replacement = ledger();
    await session.evaluate((d) => replaceData(d), replacement);
    assert.equal((await session.evaluate(statusAndNotice)).status, 'Data saved');
    assert.deepEqual((await session.evaluate(readDatabase)).state, replacement);
    await session.click('#theme');
    await session.waitFor(() => document.getElementById('status').textContent === 'Data saved');
    assert.equal((await session.evaluate(readDatabase)).state.settings.theme, 'dark');
  });
});

test('a newer database version', async (t) => {
  const session = await openLedgerPage(t, { language: 'es-ES', colorScheme: 'light', init: recordNotices });
  await session.click('#theme');
  await session.waitFor(() => document.getElementById('status').textContent === 'Datos guardados');
  const stored = (await session.evaluate(readDatabase)).state;
  assert.equal(stored.settings.theme, 'dark');

  await t.test('asked for while running: the page gives up its connection and writes nothing more', async () => {
    await session.evaluate(upgradeDatabase);
    assert.deepEqual(await session.evaluate(statusAndShownNotice), {
      status: 'Datos no guardados · Exporta una copia', notice: 'No se pudo guardar. Exporta una copia de seguridad.',
    });
    await session.click('#theme');
    await session.waitFor(() => !document.body.classList.contains('dark'));
    await session.waitFor(() => document.getElementById('status').textContent === 'Datos no guardados · Exporta una copia');
    const database = await session.evaluate(readDatabase);
    assert.equal(database.version, 2);
    assert.deepEqual(database.state, stored);
  });

  await t.test('found at start: the page opens on the defaults and never writes', async () => {
    await reloadLedgerPage(session);
    assert.deepEqual(await session.evaluate(statusAndShownNotice), {
      status: 'Datos no guardados · Exporta una copia', notice: 'No se pudo guardar. Exporta una copia de seguridad.',
    });
    assert.equal(await session.evaluate(() => document.body.classList.contains('dark')), false);
    await session.click('#theme');
    await session.waitFor(() => document.body.classList.contains('dark'));
    // The replacement of the whole ledger fails too: there is no connection.
    const outcome = await session.evaluate((d) => replaceData(d).then(() => 'replaced', (error) => error.message), {
      ...stored, accounts: [{ id: 'a', name: 'A', kind: 'cash', initial: 5 }],
    });
    assert.equal(outcome, 'No se pudo guardar. Exporta una copia de seguridad.');
    const database = await session.evaluate(readDatabase);
    assert.equal(database.version, 2);
    assert.deepEqual(database.state, stored);
  });
});

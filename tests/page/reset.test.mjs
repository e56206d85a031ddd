// The reset: its dialog in both languages, the typed word, Escape before and while a reset runs,
// a failed write, and what a reset leaves: the default categories, no financial data, and the
// preferences exactly as they were.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  defaultCategories, ledger, expense, openLedgerPage, readDatabase, startFrom, reloadLedgerPage, writeControlScript, upgradeDatabase, pageErrors,
} from './ledger-storage.mjs';
import { notice, dismissNotice, inits, untilIdle } from './file-intake.mjs';

const texts = {
  es: {
    title: 'Restablecer datos',
    warning: 'Se eliminarán todas las cuentas, movimientos, presupuestos, objetivos, reglas recurrentes y categorías personalizadas, incluidos los datos reales. Se restaurarán las categorías iniciales y se conservarán tus preferencias. Esta acción no se puede deshacer sin una copia de seguridad.',
    backup: 'Exportar copia',
    hint: 'Puedes descargar una copia JSON antes de continuar. Comprueba que se ha guardado correctamente.',
    label: 'Escribe BORRAR para confirmar:',
    cancel: 'Cancelar',
    confirm: 'Restablecer datos',
  },
  en: {
    title: 'Reset data',
    warning: 'All accounts, transactions, budgets, goals, recurring rules and custom categories, including real data, will be deleted. Default categories will be restored and preferences retained. This cannot be undone without a backup.',
    backup: 'Export backup',
    hint: 'You can download a JSON backup before continuing. Check that it was saved successfully.',
    label: 'Type DELETE to confirm:',
    cancel: 'Cancel',
    confirm: 'Reset data',
  },
};

// Typed texts and whether they enable the confirm button: the word exactly, trimmed, case-sensitive.
const typed = {
  es: [['BORRAR', true], ['  BORRAR ', true], ['\u00a0BORRAR\u3000', true], ['borrar', false], ['Borrar', false],
    ['DELETE', false], ['BORRA', false], ['BORRAR.', false], ['B ORRAR', false], ['', false]],
  en: [['DELETE', true], [' DELETE  ', true], ['delete', false], ['BORRAR', false], ['DELETED', false]],
};

const done = { es: 'Datos restablecidos. Ya puedes empezar desde cero.', en: 'Data reset. You can now start over.' };
const saveError = { es: 'No se pudo guardar. Exporta una copia de seguridad.', en: 'Could not save. Export a backup.' };

/** Runs in the page: what the reset dialog shows. */
function dialog() {
  const text = (id) => document.getElementById(id).textContent;
  return {
    open: document.getElementById('resetDialog').open,
    title: text('resetTitle'),
    warning: text('resetWarning'),
    backup: text('resetBackup'),
    hint: text('resetHint'),
    label: text('resetLabel'),
    cancel: text('resetCancel'),
    confirm: text('resetConfirm'),
    input: document.getElementById('resetInput').value,
    error: text('resetError'),
    confirmEnabled: !document.getElementById('resetConfirm').disabled,
    focused: document.activeElement?.id ?? '',
    disabledControls: document.querySelectorAll('#resetDialog button:disabled, #resetDialog input:disabled').length,
  };
}

/** Opens the reset dialog from the settings view's data-management panel. */
async function openDialog(session) {
  await session.click('#nav button[data-action="nav:settings"]');
  await session.click('#content button[data-action="resetData"]');
}

/** Runs in the page: the data-management panel, the last of the settings view. */
function dataPanel() {
  const panel = [...document.querySelectorAll('#content section.panel')].at(-1);
  return {
    title: panel.querySelector('.panelhead h2').textContent,
    text: panel.querySelector('p.muted').textContent,
    buttons: [...panel.querySelectorAll('.toolbar button')].map((b) => [b.textContent, b.dataset.action, b.className]),
  };
}

const panels = {
  es: {
    title: 'Gestión de datos',
    text: 'Explora el programa con datos ficticios o elimina todos los datos financieros para empezar de nuevo. Se conservan tus preferencias.',
    buttons: [['Cargar datos de demostración', 'demo', ''], ['Restablecer datos', 'resetData', 'danger']],
  },
  en: {
    title: 'Data management',
    text: 'Explore the app with sample data or clear all financial data to start over. Your preferences are retained.',
    buttons: [['Load demo data', 'demo', ''], ['Reset data', 'resetData', 'danger']],
  },
};

/** A ledger with data of every kind, custom categories and an edited default, in `lang`. */
function fullLedger(lang, settings = {}) {
  const base = ledger({ lang, transactions: [expense('t1', '2025-01-02', 500)] });
  return {
    ...base,
    settings: { lang, theme: 'dark', currency: 'JPY', shade: 'sepia', ...settings },
    budgets: [{ id: 'b1', category: 'food', limit: 1000 }],
    goals: [{ id: 'g1', name: 'Car', target: 5000, saved: 0 }],
    recurring: [{ id: 'r1', type: 'expense', description: 'Rent', amount: 100, account: 'main', category: 'food', destination: '', next: '2025-02-01', frequency: 'monthly', anchor: 1 }],
    categories: [...base.categories.map((c) => (c.id === 'food' ? { id: 'food', name: 'Comida', type: 'expense', color: '#000000', symbol: 'edit' } : c)),
      { id: 'pets', name: 'Pets', type: 'expense', color: '#123456', symbol: 'categories' }],
    extra: 'dropped by a reset',
  };
}

/** The ledger a reset leaves behind `settings`. */
function resetLedger(settings) {
  return { version: 1, settings, accounts: [], transactions: [], budgets: [], goals: [], recurring: [], categories: defaultCategories };
}

test('the reset dialog', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  for (const lang of ['es', 'en']) {
    await t.test(`opens from the settings view's last panel with its texts in ${lang === 'es' ? 'Spanish' : 'English'}, empty, the confirm button disabled`, async () => {
      await startFrom(session, fullLedger(lang));
      await openDialog(session);
      assert.deepEqual(await session.evaluate(dataPanel), panels[lang]);
      assert.deepEqual(await session.evaluate(dialog), {
        ...texts[lang], open: true, input: '', error: '', confirmEnabled: false, focused: 'resetInput', disabledControls: 1,
      });
    });

    for (const [text, enables] of typed[lang]) {
      await t.test(`"${text}" ${enables ? 'enables' : 'does not enable'} the confirm button`, async () => {
        await session.fill('#resetInput', text);
        assert.equal((await session.evaluate(dialog)).confirmEnabled, enables);
      });
    }
  }

  await t.test('opening it again while open changes nothing', async () => {
    await session.fill('#resetInput', 'DEL');
    await session.evaluate(() => action('resetData'));
    assert.deepEqual(await session.evaluate(() => [document.getElementById('resetInput').value, document.getElementById('resetDialog').open]), ['DEL', true]);
  });

  await t.test('the word is that of the language in which the dialog opened', async () => {
    await session.evaluate(() => { state.settings.lang = 'es'; });
    await session.fill('#resetInput', 'DELETE');
    assert.equal((await session.evaluate(dialog)).confirmEnabled, true);
    await session.evaluate(() => { state.settings.lang = 'en'; });
  });

  await t.test('its backup button downloads the backup and the dialog stays open', async () => {
    const backup = await session.download(() => session.click('#resetBackup'));
    assert.deepEqual(JSON.parse(backup.text), fullLedger('en'));
    assert.equal((await session.evaluate(dialog)).open, true);
  });

  await t.test('Escape closes it, and it opens again empty with the confirm button disabled', async () => {
    await session.press('Escape');
    assert.equal((await session.evaluate(dialog)).open, false);
    await openDialog(session);
    assert.deepEqual(await session.evaluate(() => [document.getElementById('resetInput').value, document.getElementById('resetConfirm').disabled]), ['', true]);
  });

  await t.test('Cancel closes it and nothing changes', async () => {
    await session.fill('#resetInput', 'DELETE');
    await session.click('#resetCancel');
    assert.equal((await session.evaluate(dialog)).open, false);
    assert.deepEqual((await session.evaluate(readDatabase)).state, fullLedger('en'));
  });
});

test('a reset', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', ...inits([writeControlScript]) });
  const setWrites = (mode) => session.evaluate((value) => { window.writeControl.mode = value; }, mode);
  const stored = async () => (await session.evaluate(readDatabase)).state;

  async function typeAndConfirm(word) {
    await openDialog(session);
    await session.fill('#resetInput', word);
    await session.click('#resetConfirm');
  }

  await t.test('whose write fails keeps the dialog open with the error line and the ledger as it was', async () => {
    const before = fullLedger('es');
    await startFrom(session, before);
    await setWrites('fail');
    await typeAndConfirm(' BORRAR ');
    await untilIdle(session);
    await setWrites('pass');
    assert.deepEqual(await session.evaluate(dialog), {
      ...texts.es, open: true, input: ' BORRAR ', error: saveError.es, confirmEnabled: true, focused: 'resetConfirm', disabledControls: 0,
    });
    assert.deepEqual(await stored(), before);
    assert.deepEqual(await session.evaluate(() => [JSON.stringify(state), document.getElementById('title').textContent]),
      [JSON.stringify(before), 'Preferencias']);
  });

  await t.test('keeps the dialog open against Escape while it runs, then leaves only defaults and the preferences', async () => {
    await setWrites('hold');
    await session.click('#resetConfirm');
    try {
      await session.waitFor(() => window.writeControl.puts > 0);
      const running = await session.evaluate(dialog);
      assert.deepEqual([running.open, running.disabledControls, running.error], [true, 4, saveError.es]);
      for (let i = 0; i < 3; i++) await session.press('Escape');
      await session.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
      assert.equal((await session.evaluate(dialog)).open, true);
    } finally {
      await session.evaluate(() => window.writeControl.release(true));
      await setWrites('pass');
    }
    await untilIdle(session);
    assert.deepEqual([(await session.evaluate(dialog)).open, await session.evaluate(notice)], [false, done.es]);
    // The preferences exactly as before: a field this program does not know kept, region and date format still absent.
    assert.deepEqual(await stored(), resetLedger(fullLedger('es').settings));
    assert.deepEqual(await session.evaluate(() => [document.getElementById('title').textContent, document.documentElement.lang]), ['Resumen', 'es']);
  });

  await t.test('ends a block on storage that start-up left with the database open', async () => {
    // A stored record that fails validation: the page starts on the defaults and saves nothing.
    await startFrom(session, { ...fullLedger('en'), version: 3 });
    await session.evaluate(dismissNotice);
    await typeAndConfirm('DELETE');
    await untilIdle(session);
    assert.equal(await session.evaluate(notice), done.en);
    await session.click('#theme');
    await session.waitFor(() => document.getElementById('status').textContent === 'Data saved');
    assert.equal((await stored()).version, 1);
  });

  await t.test('whose drawing fails afterwards still counts as done', async () => {
    await startFrom(session, fullLedger('en'));
    await session.evaluate(dismissNotice);
    await session.evaluate(() => {
      window.drawSummary = views.summary;
      views.summary = () => { throw new Error('drawing failed'); };
    });
    await typeAndConfirm('DELETE');
    await untilIdle(session);
    await session.evaluate(() => { views.summary = window.drawSummary; });
    assert.deepEqual([(await session.evaluate(dialog)).open, (await session.evaluate(dialog)).error, await session.evaluate(notice)], [false, '', done.en]);
    assert.deepEqual(await stored(), resetLedger(fullLedger('en').settings));
    assert.ok(pageErrors(session).some((error) => error.includes('drawing failed')));
  });

  await t.test('when the database never opened shows the error line and keeps the ledger in memory', async () => {
    await session.evaluate(upgradeDatabase);
    await reloadLedgerPage(session);
    await session.evaluate(() => {
      state.accounts.push({ id: 'kept', name: 'Kept', kind: 'cash', initial: 0 });
      changed();
    });
    const before = await session.evaluate(() => JSON.stringify(state));
    await typeAndConfirm('DELETE');
    await untilIdle(session);
    assert.deepEqual([(await session.evaluate(dialog)).open, (await session.evaluate(dialog)).error], [true, saveError.en]);
    assert.equal(await session.evaluate(() => JSON.stringify(state)), before);
  });
});

// The about dialog: its texts in both languages, the version line with and without the host, the
// web button that hands the maker's address to the bridge, its error line, and closing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openLedgerPage, pageErrors } from './ledger-storage.mjs';

const website = 'https://tavoropennaro.example/';

const texts = {
  es: {
    menu: 'Acerca de Tavoro Pennaro',
    title: 'Acerca de Tavoro Pennaro',
    description: 'Contabilidad personal y del hogar: ingresos, gastos, presupuestos y ahorro.',
    developer: 'Desarrollado por RiradoZero',
    privacy: 'Tus datos financieros se almacenan localmente. No se requiere conexión a Internet ni registro.',
    close: 'Cerrar',
    unavailable: 'Versión no disponible',
    error: `No se pudo abrir el navegador. Puedes visitar ${website} manualmente.`,
  },
  en: {
    menu: 'About Tavoro Pennaro',
    title: 'About Tavoro Pennaro',
    description: 'Personal and household finances: income, expenses, budgets and savings.',
    developer: 'Developed by RiradoZero',
    privacy: 'Your financial data is stored locally. No internet connection or account is required.',
    close: 'Close',
    unavailable: 'Version unavailable',
    error: `Could not open the browser. You can visit ${website} manually.`,
  },
};

/**
 * Init script: a stand-in for the host's global object. Its version answer is `version`, given
 * only once the test calls `releaseVersion()`. How it takes an address is `hostLog.openMode`:
 * "succeed", "refuse", or "hold" (the test ends the attempt with `releaseOpen()`).
 */
function standInHost(version) {
  window.hostLog = { versionCalls: 0, opened: [], openMode: 'succeed' };
  const held = (name) => new Promise((resolve) => { window[name] = resolve; });
  window.pennaroHost = {
    application: {
      getVersion: async () => {
        window.hostLog.versionCalls += 1;
        await held('releaseVersion');
        return version;
      },
    },
    urlOpener: {
      open: async (address) => {
        window.hostLog.opened.push(address);
        if (window.hostLog.openMode === 'hold') await held('releaseOpen');
        if (window.hostLog.openMode === 'refuse') throw new Error('the host refused');
      },
    },
  };
}

/** What the dialog shows. */
function about() {
  const text = (id) => document.getElementById(id).textContent;
  const error = document.getElementById('aboutError');
  return {
    open: document.getElementById('aboutDialog').open,
    title: text('aboutTitle'),
    version: text('aboutVersion'),
    description: text('aboutDescription'),
    developer: text('aboutDeveloper'),
    privacy: text('aboutPrivacy'),
    close: text('aboutClose'),
    xLabel: document.getElementById('aboutX').getAttribute('aria-label'),
    error: error.hidden ? null : error.textContent,
    webDisabled: document.getElementById('aboutWeb').disabled,
    focus: document.activeElement?.id,
  };
}

async function openByMenu(session) {
  await session.click('#menubar > details:nth-child(4) > summary');
  await session.click('#menubar button[data-action="about"]');
  return session.evaluate(about);
}

/** Clicks the web button and waits until the attempt has ended. */
async function clickWeb(session) {
  await session.click('#aboutWeb');
  await session.waitFor(() => !document.getElementById('aboutWeb').disabled);
  return session.evaluate(about);
}

for (const [language, tag] of [['es', 'es-ES'], ['en', 'en-US']]) {
  test(`outside the application, in ${language === 'es' ? 'Spanish' : 'English'}`, async (t) => {
    const session = await openLedgerPage(t, { language: tag });
    const words = texts[language];

    await t.test('Help → About opens the dialog with every text, the close button focused', async () => {
      const menuLabel = await session.evaluate(() => document.querySelector('#menubar [data-action="about"] span').textContent);
      assert.equal(menuLabel, words.menu);
      assert.deepEqual(await openByMenu(session), {
        open: true, title: words.title, version: words.unavailable, description: words.description,
        developer: words.developer, privacy: words.privacy, close: words.close, xLabel: words.close,
        error: null, webDisabled: false, focus: 'aboutClose',
      });
    });

    await t.test('the about image is served and shown at 84 × 84', async () => {
      const image = await session.evaluate(async () => {
        const img = document.querySelector('#aboutDialog img');
        await img.decode();
        return [img.naturalWidth, img.naturalHeight, img.width, img.height];
      });
      assert.deepEqual(image, [256, 256, 84, 84]);
    });

    await t.test('the web button shows the error line, and reopening hides it', async () => {
      const failed = await clickWeb(session);
      assert.deepEqual([failed.error, failed.webDisabled, failed.open], [words.error, false, true]);
      await session.click('#aboutClose');
      assert.deepEqual(await openByMenu(session).then((shown) => [shown.open, shown.error]), [true, null]);
    });

    await t.test('F1 opens nothing while it is open', async () => {
      await session.press('F1');
      assert.deepEqual(await session.evaluate(() => [...document.querySelectorAll('dialog[open]')].map((d) => d.id)), ['aboutDialog']);
    });

    const closers = [
      ['Escape', () => session.press('Escape')],
      ['the × button', () => session.click('#aboutX')],
      ['the close button', () => session.click('#aboutClose')],
    ];
    for (const [name, close] of closers) {
      await t.test(`${name} closes it`, async () => {
        if (!(await session.evaluate(about)).open) await openByMenu(session);
        await close();
        assert.equal((await session.evaluate(about)).open, false);
      });
    }
    assert.deepEqual(pageErrors(session), []);
  });
}

test('with the host', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', init: standInHost, initArg: '1.0.0' });
  const openMode = (mode) => session.evaluate((mode) => { window.hostLog.openMode = mode; window.hostLog.opened = []; }, mode);

  await t.test('the version line shows the host\'s answer, asked once however often the dialog opens', async () => {
    assert.equal((await openByMenu(session)).version, 'Version unavailable');
    await session.evaluate(() => window.releaseVersion());
    await session.waitFor(() => document.getElementById('aboutVersion').textContent === 'Version 1.0.0');
    assert.equal((await session.evaluate(about)).open, true, 'updated in place, without reopening');
    await session.click('#aboutClose');
    assert.equal((await openByMenu(session)).version, 'Version 1.0.0');
    assert.equal(await session.evaluate(() => window.hostLog.versionCalls), 1);
  });

  await t.test('the web button hands exactly the maker\'s address to the bridge', async () => {
    await openMode('succeed');
    const shown = await clickWeb(session);
    assert.deepEqual([shown.error, shown.open], [null, true]);
    assert.deepEqual(await session.evaluate(() => window.hostLog.opened), [website]);
  });

  await t.test('a refusal from the host shows the error line, and no notice', async () => {
    await openMode('refuse');
    assert.equal((await clickWeb(session)).error, texts.en.error);
    assert.deepEqual(await session.evaluate(() => window.hostLog.opened), [website]);
    assert.equal(await session.evaluate(() => document.getElementById('toast').textContent), '');
  });

  await t.test('while an attempt runs the button is disabled and further clicks start nothing', async () => {
    await openMode('hold');
    await session.click('#aboutWeb');
    const during = await session.evaluate(() => {
      document.getElementById('aboutWeb').click();
      document.getElementById('aboutWeb').click();
      return [document.getElementById('aboutWeb').disabled, window.hostLog.opened.length, document.getElementById('aboutError').hidden];
    });
    assert.deepEqual(during, [true, 1, true], 'the next attempt hides the last error line');
    await session.evaluate(() => window.releaseOpen());
    await session.waitFor(() => !document.getElementById('aboutWeb').disabled);
    assert.deepEqual(await session.evaluate(() => [window.hostLog.opened.length, document.getElementById('aboutError').hidden]), [1, true]);
  });
  assert.deepEqual(pageErrors(session), []);
});

// Two windows on one stored ledger: a write never replaces a ledger that the other window wrote
// after this one last read or wrote it. The window that would have overwritten writes nothing,
// keeps its change in memory and says so; the other window's ledger stays as stored. A failed
// write is tried once more before it counts as failed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSibling } from './harness.mjs';
import {
  ledger, openLedgerPage, readDatabase, startFrom, storeRecord, writeControlScript, statusAndNotice, waitForStatus,
} from './ledger-storage.mjs';

const texts = {
  'en-US': {
    saved: 'Data saved', error: 'Data not saved · Export a backup', notice: 'Could not save. Export a backup.',
    changedElsewhere: 'The ledger was changed in another window and this change was not saved. Export a backup and open the application again.',
  },
  'es-ES': {
    saved: 'Datos guardados', error: 'Datos no guardados · Exporta una copia', notice: 'No se pudo guardar. Exporta una copia de seguridad.',
    changedElsewhere: 'El libro se cambió en otra ventana y este cambio no se guardó. Exporta una copia de seguridad y vuelve a abrir la aplicación.',
  },
};

async function openSecondWindow(t, first, options) {
  const second = await openSibling(first, options);
  t.after(() => second.close());
  await second.waitFor(() => document.querySelector('#nav .nav'));
  return second;
}

const isDark = () => document.body.classList.contains('dark');
const storedTheme = async (session) => (await session.evaluate(readDatabase)).state?.settings.theme;

for (const language of ['en-US', 'es-ES']) {
  const words = texts[language];
  test(`two windows on one ledger (${language})`, async (t) => {
    const options = { language, colorScheme: 'light' };
    const first = await openLedgerPage(t, options);
    const second = await openSecondWindow(t, first, options);

    // The first window changes the ledger; the second still holds the one it read.
    await first.click('#theme');
    await waitForStatus(first, words.saved);
    assert.equal(await storedTheme(first), 'dark');

    await t.test('the window holding an older ledger writes nothing and says why', async () => {
      await second.click('#theme');
      await waitForStatus(second, words.error);
      await second.waitFor((text) => document.getElementById('toast').textContent === text, words.changedElsewhere);
      // Its change stays in memory, unsaved, so that leaving the window asks first.
      assert.deepEqual(await second.evaluate(() => [document.body.classList.contains('dark'), dirty]), [true, true]);
      assert.equal(await storedTheme(second), 'dark', 'the first window\'s ledger stays as stored');
    });

    await t.test('its later changes are not written either', async () => {
      await second.click('#theme');
      await second.waitFor((text) => document.getElementById('toast').textContent === text, words.notice);
      assert.equal((await second.evaluate(statusAndNotice)).status, words.error);
      assert.equal(await second.evaluate(isDark), false);
      assert.equal(await storedTheme(second), 'dark');
    });

    await t.test('the first window goes on saving its own changes', async () => {
      await first.click('#theme');
      await first.waitFor(() => document.getElementById('status').textContent !== 'Saving…'
        && document.getElementById('status').textContent !== 'Guardando…');
      assert.deepEqual(await first.evaluate(statusAndNotice), { status: words.saved, notice: '' });
      assert.equal(await storedTheme(first), 'light');
    });

    await t.test('a window opened after the last write writes normally', async (t) => {
      const third = await openSecondWindow(t, first, options);
      assert.equal(await third.evaluate(isDark), false, 'it reads the first window\'s ledger');
      await third.click('#theme');
      await waitForStatus(third, words.saved);
      assert.equal(await storedTheme(third), 'dark');
    });
  });
}

test('a ledger stored without a write mark counts as unchanged', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', colorScheme: 'light' });
  await startFrom(session, ledger({ theme: 'light' }));
  // Another connection writes the ledger record alone, as a program without write marks does.
  await session.evaluate(storeRecord, ledger({ theme: 'light', lang: 'en' }));
  await session.click('#theme');
  await waitForStatus(session, texts['en-US'].saved);
  assert.equal(await storedTheme(session), 'dark');
});

test('a write that fails once is tried again before it counts as failed', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', colorScheme: 'light', init: writeControlScript });
  await session.evaluate(() => { window.writeControl.mode = 'hold'; });
  await session.click('#theme');
  await session.waitFor(() => window.writeControl.puts === 1);
  await session.evaluate(() => {
    window.writeControl.mode = 'pass';
    window.writeControl.release(false);
  });
  await waitForStatus(session, texts['en-US'].saved);
  assert.deepEqual(await session.evaluate(() => [window.writeControl.puts, dirty]), [2, false]);
  assert.deepEqual(await session.evaluate(statusAndNotice), { status: texts['en-US'].saved, notice: '' });
  assert.equal(await storedTheme(session), 'dark');
});

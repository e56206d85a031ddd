// The save queue: writes in order, only the newest completion reports, failed writes keep the
// change in memory and guard the page against being left, invalid changes are undone, and a
// whole-ledger replacement writes before it swaps. Writes are held or failed by an init script.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { engine } from './harness.mjs';
import {
  ledger, expense, openLedgerPage, reloadLedgerPage, readDatabase, startFrom, writeControlScript, statusAndNotice, waitForStatus,
} from './ledger-storage.mjs';
import { inits, statusAndShownNotice } from './file-intake.mjs';

const english = { saving: 'Saving…', saved: 'Data saved', error: 'Data not saved · Export a backup', notice: 'Could not save. Export a backup.' };

function openWithWriteControl(t, options = {}) {
  return openLedgerPage(t, { language: 'en-US', colorScheme: 'light', ...inits([writeControlScript]), ...options });
}

function setMode(session, mode) {
  return session.evaluate((value) => { window.writeControl.mode = value; }, mode);
}

function waitForPuts(session, count) {
  return session.waitFor((n) => window.writeControl.puts === n, count);
}

test('two changes in quick succession', async (t) => {
  for (const [outcome, commitFirst] of [['succeeds', true], ['fails', false]]) {
    await t.test(`when the first write ${outcome}, only the second completion reports`, async (t) => {
      const session = await openWithWriteControl(t);
      await setMode(session, 'hold');
      await session.click('#theme');
      await session.click('#theme');
      await waitForPuts(session, 1);
      assert.deepEqual(await session.evaluate(statusAndNotice), { status: english.saving, notice: '' });

      // The second write starts only after the first has ended, and the first ending says nothing.
      // A failed write is tried once more before it counts as failed.
      await session.evaluate((commit) => window.writeControl.release(commit), commitFirst);
      if (!commitFirst) {
        await waitForPuts(session, 2);
        await session.evaluate(() => window.writeControl.release(false));
      }
      await waitForPuts(session, commitFirst ? 2 : 3);
      assert.deepEqual(await session.evaluate(statusAndNotice), { status: english.saving, notice: '' });

      await session.evaluate(() => window.writeControl.release(true));
      await waitForStatus(session, english.saved);
      assert.equal((await session.evaluate(statusAndNotice)).notice, '');
      assert.equal((await session.evaluate(readDatabase)).state.settings.theme, 'light');
    });
  }
});

test('a failed write', async (t) => {
  const session = await openWithWriteControl(t);
  await session.click('#theme');
  await waitForStatus(session, english.saved);
  await setMode(session, 'fail');
  await session.click('#theme');

  await t.test('shows the error and the notice and keeps the change in memory', async () => {
    await waitForStatus(session, english.error);
    assert.deepEqual(await session.evaluate(statusAndShownNotice), { status: english.error, notice: english.notice });
    assert.equal(await session.evaluate(() => document.body.classList.contains('dark')), false);
    assert.equal((await session.evaluate(readDatabase)).state.settings.theme, 'dark');
  });

  const noPrompt = engine === 'webkit' && 'WebKitGTK asks before leaving only for a navigation that the user started';
  await t.test('makes leaving the page ask for confirmation', { skip: noPrompt }, async () => {
    const before = session.questions.length;
    await reloadLedgerPage(session);
    assert.equal(session.questions.length, before + 1);
    // The stored ledger is the one before the failed change.
    assert.equal(await session.evaluate(() => document.body.classList.contains('dark')), true);
  });

  await t.test('does not ask once everything is written', async () => {
    await setMode(session, 'pass');
    await session.click('#theme');
    await waitForStatus(session, english.saved);
    const before = session.questions.length;
    await reloadLedgerPage(session);
    assert.equal(session.questions.length, before);
  });
});

test('a change that fails validation', async (t) => {
  const cases = [
    { language: 'es-ES', currency: 'EUR', saved: 'Datos guardados', invalid: 'Datos no válidos' },
    { language: 'en-US', currency: 'USD', saved: 'Data saved', invalid: 'Invalid data' },
  ];
  for (const expected of cases) {
    await t.test(`puts back the last accepted ledger and shows the notice in ${expected.language}`, async (t) => {
      const session = await openWithWriteControl(t, { language: expected.language });
      // An in-place change as the settings view makes it, with a value that no ledger may hold.
      const outcome = await session.evaluate(() => {
        state.settings.currency = 'XXX';
        return changed();
      });
      assert.equal(outcome, false);
      assert.deepEqual(await session.evaluate(statusAndShownNotice), { status: expected.saved, notice: expected.invalid });
      // Nothing was queued: no write started.
      assert.deepEqual(await session.evaluate(() => [state.settings.currency, window.writeControl.puts]), [expected.currency, 0]);
    });
  }
});

test('reloading in the middle of a save leaves a whole ledger stored', async (t) => {
  for (const mode of ['hold', 'pass']) {
    await t.test(`with the write ${mode === 'hold' ? 'held open' : 'running'}`, async (t) => {
      const session = await openWithWriteControl(t);
      const previous = ledger({ theme: 'dark', transactions: Array.from({ length: 2000 }, (_, i) => expense(`t${i}`, '2024-05-01', i + 1)) });
      await startFrom(session, previous);
      await setMode(session, mode);
      await session.click('#theme');
      await reloadLedgerPage(session);
      assert.equal((await session.evaluate(statusAndNotice)).status, english.saved);
      const stored = (await session.evaluate(readDatabase)).state;
      const next = { ...previous, settings: { ...previous.settings, theme: 'light' } };
      if (mode === 'hold') assert.deepEqual(stored, previous);
      else assert.ok([previous, next].some((whole) => JSON.stringify(whole) === JSON.stringify(stored)));
    });
  }
});

test('replaceData', async (t) => {
  const replacement = ledger({ transactions: [expense('new', '2024-01-02', 500)] });

  await t.test('leaves everything as it was when the write fails', async (t) => {
    const session = await openWithWriteControl(t);
    await session.click('#theme');
    await waitForStatus(session, english.saved);
    await session.click('#nav button[data-action="nav:accounts"]');
    const snapshot = () => JSON.stringify({
      state, accepted, page, selected: [...selected], storageBlocked, dirty, revision, status: document.getElementById('status').textContent,
    });
    await session.evaluate(() => selected.add('kept'));
    const before = await session.evaluate(snapshot);
    const storedBefore = (await session.evaluate(readDatabase)).state;
    await setMode(session, 'fail');
    const outcome = await session.evaluate((d) => replaceData(d).then(() => 'replaced', (error) => error.message), replacement);
    assert.equal(outcome, english.notice);
    assert.equal(await session.evaluate(snapshot), before);
    assert.deepEqual((await session.evaluate(readDatabase)).state, storedBefore);
    assert.equal(await session.evaluate(() => document.getElementById('title').textContent), 'Accounts');
  });

  await t.test('refuses an invalid ledger without writing', async (t) => {
    const session = await openWithWriteControl(t);
    const outcome = await session.evaluate((d) => replaceData(d).then(() => 'replaced', (error) => error.message), { ...replacement, version: 2 });
    assert.equal(outcome, 'Invalid data');
    assert.equal(await session.evaluate(() => window.writeControl.puts), 0);
  });

  await t.test('waits for queued saves, writes, and only then swaps and returns to the starting view', async (t) => {
    const session = await openWithWriteControl(t);
    await session.click('#nav button[data-action="nav:budgets"]');
    await setMode(session, 'hold');
    await session.click('#theme');
    await waitForPuts(session, 1);
    await session.evaluate((d) => { window.replaced = replaceData(d); }, replacement);
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.equal(await session.evaluate(() => window.writeControl.puts), 1, 'the replacement waits for the queued save');

    await session.evaluate(() => window.writeControl.release(true));
    await waitForPuts(session, 2);
    assert.deepEqual(await session.evaluate(() => [state.transactions.length, document.getElementById('title').textContent]),
      [0, 'Budgets'], 'nothing is swapped before the write has ended');

    await session.evaluate(() => window.writeControl.release(true));
    await session.evaluate(() => window.replaced);
    assert.deepEqual(await session.evaluate(() => ({
      transactions: state.transactions.length,
      title: document.getElementById('title').textContent,
      status: document.getElementById('status').textContent,
    })), { transactions: 1, title: 'Overview', status: english.saved });
    assert.deepEqual((await session.evaluate(readDatabase)).state, replacement);
    // The replacement is no change of its own: leaving the page does not ask.
    const before = session.questions.length;
    await reloadLedgerPage(session);
    assert.equal(session.questions.length, before);
  });
});

test('deepCopy copies a ledger whole and shares nothing with it', async (t) => {
  const session = await openWithWriteControl(t);
  const seen = await session.evaluate(() => {
    const original = JSON.parse('{"version":1,"__proto__":{"kept":true},"list":[1,[2,{"x":3}]],"when":null,"nested":{"a":{"b":"c"}}}');
    original.date = new Date(0);
    original.sparse = [1, , 3];
    const copy = deepCopy(original);
    const same = JSON.stringify(copy) === JSON.stringify(original);
    copy.list[1][1].x = 9;
    copy.nested.a.b = 'changed';
    return {
      same,
      untouched: [original.list[1][1].x, original.nested.a.b],
      protoField: [Object.hasOwn(copy, '__proto__'), Object.getPrototypeOf(copy) === Object.prototype, copy.__proto__.kept],
      date: [copy.date instanceof Date, copy.date !== original.date, copy.date.getTime()],
      hole: 1 in copy.sparse,
    };
  });
  assert.deepEqual(seen, {
    same: true, untouched: [3, 'c'], protoField: [true, true, true], date: [true, true, 0], hole: false,
  });
});

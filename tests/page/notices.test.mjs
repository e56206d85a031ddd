// The save status line and the toast notice.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './harness.mjs';

/**
 * Replaces the page's timers with a clock that moves only when the test says so:
 * `testClock.advance(ms)` runs, in time order, every timer that falls due.
 */
function installTestClock() {
  const timers = new Map();
  let now = 0;
  let lastId = 0;
  window.setTimeout = (callback, delay = 0, ...args) => {
    timers.set(++lastId, { at: now + Math.max(0, Number(delay) || 0), callback, args });
    return lastId;
  };
  window.clearTimeout = (id) => timers.delete(id);
  window.testClock = {
    advance(ms) {
      const end = now + ms;
      for (;;) {
        const due = [...timers].filter(([, timer]) => timer.at <= end).sort((a, b) => a[1].at - b[1].at)[0];
        if (!due) break;
        timers.delete(due[0]);
        now = due[1].at;
        due[1].callback(...due[1].args);
      }
      now = end;
    },
  };
}

/** Start-up sets the status line once the stored ledger is read; the tests begin after that. */
function startedUp() {
  return saveState !== 'loading';
}

function toastSeen() {
  const toast = document.querySelector('#toast');
  return { text: toast.textContent, shown: getComputedStyle(toast).display !== 'none', elements: toast.children.length };
}

test('the toast', async (t) => {
  const session = await openPage({ language: 'en-US', init: installTestClock });
  await session.waitFor(startedUp);

  await t.test('a second notice replaces the first at once and keeps the toast 4500 ms after itself', async () => {
    const look = () => session.evaluate(toastSeen);
    const advance = (ms) => session.evaluate((by) => testClock.advance(by), ms);
    await session.evaluate(() => notify('First'));
    assert.deepEqual(await look(), { text: 'First', shown: true, elements: 0 });
    await advance(2000);
    await session.evaluate(() => notify('Second'));
    assert.deepEqual(await look(), { text: 'Second', shown: true, elements: 0 });
    await advance(2500); // 4500 ms after the first notice
    assert.equal((await look()).shown, true);
    await advance(1999);
    assert.equal((await look()).shown, true);
    await advance(1);
    assert.equal((await look()).shown, false);
    assert.equal(await session.evaluate(() => toastTimer), null);
  });

  await t.test('a notice shows markup characters as text', async () => {
    const text = '<b>bold</b> & <img src=x onerror="window.hit=1"> \'quoted\'';
    await session.evaluate((msg) => notify(msg), text);
    assert.deepEqual(await session.evaluate(toastSeen), { text, shown: true, elements: 0 });
    assert.equal(await session.evaluate(() => window.hit ?? null), null);
  });
  await session.close();
});

test('the save status line', async (t) => {
  const session = await openPage({ language: 'en-US' });
  await session.waitFor(startedUp);
  const kinds = {
    loading: ['Cargando datos…', 'Loading data…'],
    saving: ['Guardando…', 'Saving…'],
    saved: ['Datos guardados', 'Data saved'],
    error: ['Datos no guardados · Exporta una copia', 'Data not saved · Export a backup'],
    unknown: ['Datos no guardados · Exporta una copia', 'Data not saved · Export a backup'],
  };

  for (const [language, position] of [['es', 0], ['en', 1]]) {
    await t.test(`shows each kind in ${language} and remembers it`, async () => {
      const seen = await session.evaluate(([lang, names]) => {
        state.settings.lang = lang;
        return names.map((kind) => {
          status(kind);
          return [document.querySelector('#status').textContent, saveState];
        });
      }, [language, Object.keys(kinds)]);
      assert.deepEqual(seen, Object.entries(kinds).map(([kind, texts]) => [texts[position], kind]));
    });
  }

  await t.test('shown again after a language change, the same kind reads in the new language', async () => {
    const seen = await session.evaluate(() => {
      state.settings.lang = 'en';
      status('saved');
      const before = document.querySelector('#status').textContent;
      state.settings.lang = 'es';
      status(saveState);
      return [before, document.querySelector('#status').textContent];
    });
    assert.deepEqual(seen, ['Data saved', 'Datos guardados']);
  });
  await session.close();
});

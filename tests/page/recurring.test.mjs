// Recurring rules: the schedule step, and the posting run behind the "apply" action with its cap,
// its all-or-nothing outcome and its notices.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  ledger, openLedgerPage, readDatabase, startFrom, writeControlScript,
} from './ledger-storage.mjs';
import { dismissNotice, inits, statusAndShownNotice } from './file-intake.mjs';

const english = { posted: 'Transactions posted', more: ' · More remain; run again.', invalid: 'Invalid data',
  error: 'Data not saved · Export a backup', saveFailed: 'Could not save. Export a backup.' };

function rule(id, next, frequency, anchor, fields = {}) {
  return { id, type: 'expense', description: `rule ${id}`, amount: 1250, account: 'main', category: 'food',
    next, frequency, anchor, ...fields };
}

/** Days from one "YYYY-MM-DD" to another, reckoned apart from the page. */
function daysBetween(from, to) {
  return (Date.parse(`${to}T00:00:00Z`) - Date.parse(`${from}T00:00:00Z`)) / 86400000;
}

test('the schedule step', async (t) => {
  // A zone with a clock change in March and one in November: the steps must not feel either.
  const session = await openLedgerPage(t, { language: 'en-US', timezone: 'America/New_York' });
  const steps = (chains) => session.evaluate((list) => list.map(([from, frequency, anchor, count]) => {
    const seen = [];
    for (let day = from; seen.length < count;) seen.push(day = nextDate(day, frequency, anchor));
    return seen;
  }), chains);

  const cases = [
    ['monthly on the 31st through a leap February and back', ['2024-01-31', 'monthly', 31, 4],
      ['2024-02-29', '2024-03-31', '2024-04-30', '2024-05-31']],
    ['monthly on the 31st through a common February', ['2023-01-31', 'monthly', 31, 3], ['2023-02-28', '2023-03-31', '2023-04-30']],
    ['monthly: the day of the given date plays no part', ['2024-01-20', 'monthly', 15, 2], ['2024-02-15', '2024-03-15']],
    ['monthly from a clamped day goes back to the anchor', ['2023-11-30', 'monthly', 31, 3], ['2023-12-31', '2024-01-31', '2024-02-29']],
    ['yearly on 29 February', ['2024-02-29', 'yearly', 29, 4], ['2025-02-28', '2026-02-28', '2027-02-28', '2028-02-29']],
    ['yearly across a century that is no leap year', ['2096-02-29', 'yearly', 29, 5],
      ['2097-02-28', '2098-02-28', '2099-02-28', '2100-02-28', '2101-02-28']],
    ['weekly across a year end', ['2024-12-25', 'weekly', 25, 3], ['2025-01-01', '2025-01-08', '2025-01-15']],
    ['weekly across a leap day and a clock change', ['2024-02-26', 'weekly', 1, 3], ['2024-03-04', '2024-03-11', '2024-03-18']],
    ['weekly across the autumn clock change', ['2024-10-31', 'weekly', 31, 2], ['2024-11-07', '2024-11-14']],
    ['weekly in the first centuries keeps four-digit years', ['0099-12-27', 'weekly', 27, 2], ['0100-01-03', '0100-01-10']],
    ['monthly in year 1', ['0001-01-31', 'monthly', 31, 2], ['0001-02-28', '0001-03-31']],
  ];
  for (const [name, chain, expected] of cases) {
    await t.test(name, async () => {
      assert.deepEqual((await steps([chain]))[0], expected);
    });
  }
});

/** In the page: runs the dispatcher's "apply" and waits until the run has shown its notice or the save status failed. */
async function apply(session) {
  await session.evaluate(dismissNotice);
  await session.evaluate(() => action('apply'));
  await session.waitFor(() => window.shownNotices.length > 0);
  return session.evaluate(statusAndShownNotice);
}

function ledgerState(session) {
  return session.evaluate(() => JSON.parse(JSON.stringify(state)));
}

test('posting due rules', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', ...inits([writeControlScript]) });
  const today = await session.evaluate(() => date());
  const tomorrow = new Date(Date.parse(`${today}T12:00:00Z`) + 86400000).toISOString().slice(0, 10);

  await t.test('a rule due today posts once and moves on; one due tomorrow posts nothing', async () => {
    const start = ledger({ lang: 'en' });
    start.recurring = [rule('due', today, 'weekly', 1), rule('later', tomorrow, 'monthly', 1, { type: 'income', category: 'salary' })];
    await startFrom(session, start);
    const seen = await apply(session);
    assert.deepEqual(seen, { status: 'Data saved', notice: `${english.posted}: 1` });
    const { state } = await session.evaluate(readDatabase);
    assert.equal(state.transactions.length, 1);
    const [posted] = state.transactions;
    assert.match(posted.id, /^[A-Za-z0-9_-]+$/);
    assert.deepEqual(Object.keys(posted), ['id', 'type', 'description', 'amount', 'account', 'category', 'destination', 'date', 'notes']);
    assert.deepEqual({ ...posted, id: undefined }, { id: undefined, type: 'expense', description: 'rule due', amount: 1250,
      account: 'main', category: 'food', destination: '', date: today, notes: '' });
    assert.deepEqual(state.recurring.map((r) => r.next), [await session.evaluate((day) => nextDate(day, 'weekly', 1), today), tomorrow]);
    // Only `next` moves.
    assert.deepEqual(state.recurring.map((r) => ({ ...r, next: undefined })), start.recurring.map((r) => ({ ...r, next: undefined })));
  });

  await t.test('a run with nothing due shows the count 0 and writes nothing, also while storage is blocked', async () => {
    for (const blocked of [false, true]) {
      const before = await session.evaluate(() => [window.writeControl.puts, JSON.stringify(state), document.getElementById('content').innerHTML]);
      await session.evaluate((value) => { storageBlocked = value; }, blocked);
      const seen = await apply(session);
      assert.deepEqual(seen, { status: 'Data saved', notice: `${english.posted}: 0` }, `blocked: ${blocked}`);
      assert.deepEqual(await session.evaluate(() => [window.writeControl.puts, JSON.stringify(state), document.getElementById('content').innerHTML]), before);
    }
    await session.evaluate(() => { storageBlocked = false; });
  });

  await t.test('a rule far behind stops at the cap, says more remain, and the next run goes on from there', async () => {
    const start = ledger({ lang: 'en' });
    start.recurring = [rule('old', '1990-01-01', 'weekly', 1)];
    await startFrom(session, start);
    assert.deepEqual(await apply(session), { status: 'Data saved', notice: `${english.posted}: 1200${english.more}` });
    let { state } = await session.evaluate(readDatabase);
    assert.equal(state.transactions.length, 1200);
    assert.deepEqual([state.transactions[0].date, state.transactions[1].date, state.transactions[1199].date], ['1990-01-01', '1990-01-08', '2012-12-24']);
    assert.equal(state.recurring[0].next, '2012-12-31');

    const remaining = Math.floor(daysBetween('2012-12-31', today) / 7) + 1;
    assert.deepEqual(await apply(session), { status: 'Data saved', notice: `${english.posted}: ${remaining}` });
    ({ state } = await session.evaluate(readDatabase));
    assert.equal(state.transactions.length, 1200 + remaining);
    assert.equal(state.transactions[1200].date, '2012-12-31');
    assert.ok(state.transactions.at(-1).date <= today);
    assert.ok(state.recurring[0].next > today);
  });

  await t.test('the suffix of the cap follows the interface language', async () => {
    const start = ledger({ lang: 'es' });
    start.recurring = [rule('old', '1990-01-01', 'weekly', 1)];
    await startFrom(session, start);
    assert.equal((await apply(session)).notice, 'Movimientos registrados: 1200 · Quedan pendientes; vuelve a pulsar.');
  });

  await t.test('due rules post rule by rule, each in date order, after the existing transactions', async () => {
    const start = ledger({ lang: 'en', transactions: [{ id: 'old', date: '2024-06-01', type: 'expense', description: 'kept',
      amount: 1, account: 'main', category: 'food', destination: '', notes: '' }] });
    start.recurring = [
      rule('end', '2023-12-31', 'monthly', 31),
      rule('leap', '2024-02-29', 'yearly', 29, { type: 'income', category: 'salary', account: 'box' }),
    ];
    await startFrom(session, start);
    const seen = await apply(session);
    const state = await ledgerState(session);
    const posted = state.transactions.slice(1);
    assert.equal(seen.notice, `${english.posted}: ${posted.length}`);
    assert.equal(state.transactions[0].id, 'old');
    const byRule = (description) => posted.filter((x) => x.description === description).map((x) => x.date);
    const ends = byRule('rule end');
    const leaps = byRule('rule leap');
    assert.deepEqual(posted.map((x) => x.description), [...ends.map(() => 'rule end'), ...leaps.map(() => 'rule leap')]);
    assert.deepEqual(ends.slice(0, 7), ['2023-12-31', '2024-01-31', '2024-02-29', '2024-03-31', '2024-04-30', '2024-05-31', '2024-06-30']);
    assert.ok(ends.includes('2025-02-28'));
    assert.deepEqual(leaps.slice(0, 3), ['2024-02-29', '2025-02-28', '2026-02-28']);
    assert.ok(posted.every((x) => x.destination === '' && x.notes === ''));
    assert.deepEqual([...new Set(posted.filter((x) => x.type === 'income').map((x) => `${x.account}/${x.category}`))], ['box/salary']);
    assert.deepEqual(state, (await session.evaluate(readDatabase)).state);
  });

  await t.test('a run that would pass the transaction limit posts nothing and says why', async () => {
    const start = ledger({ lang: 'en' });
    start.recurring = [rule('a', '2020-01-01', 'monthly', 1)];
    await startFrom(session, start);
    // 100000 transactions in all, so one more posting is one too many.
    await session.evaluate(() => {
      for (let i = state.transactions.length; i < 100000; i++) {
        state.transactions.push({ id: `x${i}`, date: '2020-01-01', type: 'expense', description: 'x', amount: 1, account: 'main', category: 'food', destination: '', notes: '' });
      }
      accepted = deepCopy(state);
    });
    // Compared inside the page: the ledger is too large to carry out whole.
    const puts = await session.evaluate(() => { window.before = JSON.stringify(state); return window.writeControl.puts; });
    assert.deepEqual(await apply(session), { status: 'Data saved', notice: english.invalid });
    assert.deepEqual(await session.evaluate(() => [window.writeControl.puts, JSON.stringify(state) === window.before]), [puts, true]);
  });

  await t.test('a failed write shows the save failure, not the count, and keeps the postings in memory', async () => {
    const start = ledger({ lang: 'en' });
    start.recurring = [rule('a', today, 'monthly', 1)];
    await startFrom(session, start);
    await session.evaluate(() => { window.writeControl.mode = 'fail'; });
    await session.evaluate(dismissNotice);
    await session.evaluate(() => action('apply'));
    await session.waitFor((text) => document.getElementById('status').textContent === text, english.error);
    assert.deepEqual(await session.evaluate(statusAndShownNotice), { status: english.error, notice: english.saveFailed });
    const state = await ledgerState(session);
    assert.deepEqual([state.transactions.length, state.recurring[0].next > today], [1, true]);
    assert.deepEqual((await session.evaluate(readDatabase)).state.transactions, []);
    await session.evaluate(() => { window.writeControl.mode = 'pass'; });
  });

  await t.test('a second run while the first write is pending posts nothing twice', async () => {
    const start = ledger({ lang: 'en' });
    start.recurring = [rule('a', '2024-01-01', 'weekly', 1)];
    await startFrom(session, start);
    await session.evaluate(() => { window.writeControl.mode = 'hold'; });
    await session.evaluate(() => action('apply'));
    await session.waitFor(() => window.writeControl.held.length === 1);
    const first = (await ledgerState(session)).transactions.length;
    assert.deepEqual(await apply(session), { status: 'Saving…', notice: `${english.posted}: 0` });
    // The count appears once the write has succeeded, in the language of that moment.
    await session.evaluate(() => {
      document.getElementById('toast').textContent = '';
      state.settings.lang = 'es';
      window.writeControl.mode = 'pass';
      window.writeControl.release(true);
    });
    await session.waitFor(() => document.getElementById('toast').textContent !== '');
    assert.equal(await session.evaluate(() => document.getElementById('toast').textContent), `Movimientos registrados: ${first}`);
    assert.equal((await session.evaluate(readDatabase)).state.transactions.length, first);
  });

  await t.test('a rule whose schedule runs past 9999-12-31 stops at its last date and the others still post', async () => {
    const start = ledger({ lang: 'en' });
    start.recurring = [rule('month', '9999-11-30', 'monthly', 30), rule('week', '9999-12-20', 'weekly', 20), rule('year', '9998-12-31', 'yearly', 31)];
    await startFrom(session, start);
    await session.evaluate(() => { window.realDate = date; date = () => '9999-12-31'; });
    try {
      assert.deepEqual(await apply(session), { status: 'Data saved', notice: `${english.posted}: 3` });
      const { state } = await session.evaluate(readDatabase);
      assert.deepEqual(state.transactions.map((x) => `${x.description} ${x.date}`),
        ['rule month 9999-11-30', 'rule week 9999-12-20', 'rule year 9998-12-31']);
      assert.deepEqual(state.recurring.map((r) => r.next), ['9999-12-30', '9999-12-27', '9999-12-31']);
      // The next run has nothing it can post and does not fail.
      assert.deepEqual(await apply(session), { status: 'Data saved', notice: `${english.posted}: 0` });
    } finally {
      await session.evaluate(() => { date = window.realDate; });
    }
  });
});

// Backups at the size limits: a file of exactly the largest size is read and one byte more is
// refused, in both languages; and the backup of a ledger at the transaction limit, written by the
// page, restores and is backed up again to the same bytes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { ledger, openLedgerPage, readDatabase, startFrom } from './ledger-storage.mjs';
import { takeBackup, chooseThrough, notice, dismissNotice, scratchFolder, inits } from './file-intake.mjs';

const largestFile = 134217728;
// Work on files and ledgers this large takes seconds, on a busy machine tens of them.
const slowWork = 180000;

/**
 * Runs in the page: stores a ledger of `count` transactions (accents, tabs, empty and filled notes,
 * fields this program does not know on some records) through a connection of its own, and then
 * sets `largeLedgerStored`. It returns at once: the work may outlast one script call.
 */
function storeLargeLedger(count) {
  const two = (n) => String(n).padStart(2, '0');
  const d = {
    version: 1,
    settings: { lang: 'en', theme: 'light', currency: 'EUR', region: 'es-ES', dateFormat: 'dmy' },
    accounts: [{ id: 'main', name: 'Cuenta corriente', kind: 'bank', initial: 250000 }],
    transactions: [],
    budgets: [{ id: 'b', category: 'food', limit: 40000 }],
    goals: [],
    recurring: [],
    categories: [
      { id: 'salary', name: 'Nómina', en: 'Salary', type: 'income', color: '#159d88', symbol: 'categories' },
      { id: 'food', name: 'Alimentación', type: 'expense', color: '#159d88', symbol: 'edit' },
    ],
    origin: 'generated',
  };
  for (let i = 0; i < count; i++) {
    const income = i % 7 === 0;
    const record = {
      id: crypto.randomUUID(),
      date: `${2010 + (i % 15)}-${two(1 + (i % 12))}-${two(1 + (i % 28))}`,
      type: income ? 'income' : 'expense',
      description: `Compra nº ${i} en «Ñandú»`,
      amount: 1 + ((i * 37) % 500000),
      account: 'main',
      category: income ? 'salary' : 'food',
      destination: '',
      notes: i % 3 ? '' : 'nota\tcon tabulador',
    };
    if (i % 1000 === 0) record.imported = { batch: i / 1000 };
    d.transactions.push(record);
  }
  const request = indexedDB.open('TavoroPennaro');
  request.onsuccess = () => {
    const connection = request.result;
    const transaction = connection.transaction('data', 'readwrite');
    transaction.objectStore('data').put(d, 'state');
    transaction.oncomplete = () => {
      connection.close();
      window.largeLedgerStored = true;
    };
  };
}

test('the largest file', async (t) => {
  const folder = await scratchFolder(t);
  const session = await openLedgerPage(t, { language: 'en-US', ...inits() });
  // A backup padded with blanks after its closing brace to exactly the largest size, and a file one byte larger.
  const exact = path.join(folder, 'exact.json');
  const padded = Buffer.alloc(largestFile, ' ');
  padded.write(JSON.stringify(ledger({ lang: 'en' })));
  await fs.writeFile(exact, padded);
  const over = path.join(folder, 'over.json');
  await fs.writeFile(over, '');
  await fs.truncate(over, largestFile + 1);

  await t.test('is read', async () => {
    session.answerConfirm(false);
    const before = session.questions.length;
    await chooseThrough(session, 'restore', exact, slowWork);
    session.answerConfirm(true);
    assert.deepEqual(session.questions.slice(before), ['Restoring replaces all current data. Continue?']);
  });

  for (const [lang, expected] of [['es', 'Datos no válidos: Datos no válidos'], ['en', 'Invalid data: Invalid data']]) {
    await t.test(`one byte larger is refused unread in ${lang === 'es' ? 'Spanish' : 'English'}`, async () => {
      const start = ledger({ lang });
      await startFrom(session, start);
      await session.evaluate(dismissNotice);
      const before = session.questions.length;
      await chooseThrough(session, 'restore', over);
      assert.equal(await session.evaluate(notice), expected);
      assert.equal(session.questions.length, before);
      assert.deepEqual((await session.evaluate(readDatabase)).state, start);
    });
  }
});

/** Reloads and waits for the first render, which the start-up of a large ledger may delay for long. */
async function reloadLarge(session) {
  await session.reload();
  await session.waitFor(() => document.querySelector('#nav .nav'), undefined, slowWork);
}

test('a ledger at the transaction limit is backed up, restored and backed up again to the same bytes', async (t) => {
  const folder = await scratchFolder(t);
  const session = await openLedgerPage(t, { language: 'en-US' });
  await session.evaluate(storeLargeLedger, 100000);
  await session.waitFor(() => window.largeLedgerStored, undefined, slowWork);
  await reloadLarge(session);
  const written = await takeBackup(session, slowWork);
  const bytes = Buffer.byteLength(written.text);
  assert.ok(bytes <= largestFile, `a backup of ${bytes} bytes is too large to restore`);
  const file = path.join(folder, written.name);
  await fs.writeFile(file, written.text);

  await startFrom(session, ledger());
  await chooseThrough(session, 'restore', file, slowWork);
  // From storage, as the next start finds it.
  await reloadLarge(session);
  assert.equal(await session.evaluate(() => state.transactions.length), 100000);
  const again = await takeBackup(session, slowWork);
  assert.ok(again.text === written.text, 'the second backup differs from the first');
});

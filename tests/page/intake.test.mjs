// File intake: the chooser that each File menu entry opens, a file chosen twice, the page kept
// busy while a file is taken in, and files dropped onto the page with the drop highlight.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ledger, objectsToLeaving, openLedgerPage, readDatabase, startFrom, writeControlScript } from './ledger-storage.mjs';
import {
  fileMenu, file, chooseThrough, untilIdle, notice, dismissNotice, dropFiles, inits,
} from './file-intake.mjs';

const first = ledger({ lang: 'en', theme: 'light' });
const second = { ...ledger({ lang: 'en', theme: 'dark' }), accounts: [{ id: 'other', name: 'Other', kind: 'cash', initial: 5 }] };
const question = 'Restoring replaces all current data. Continue?';

test('the file chooser', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', ...inits() });
  const input = () => session.evaluate(() => {
    const element = document.getElementById('file');
    return { accept: element.accept, files: element.files.length };
  });

  await t.test('each File menu entry filters its own kind of file and starts from an empty choice', async () => {
    for (const [verb, accept] of [['restore', '.json'], ['import', '.csv'], ['restore', '.json']]) {
      await session.chooseFiles('#file', file('left-over.json', '{}'));
      await untilIdle(session);
      await fileMenu(session, verb);
      assert.deepEqual(await input(), { accept, files: 0 }, verb);
    }
  });

  await t.test('a CSV file chosen for import is imported', async () => {
    const csv = '\uFEFFdate,type,account,category,description,amount\r\n2025-01-02,expense,Main,Groceries,Bread,2.50';
    await chooseThrough(session, 'import', file('movements.csv', csv));
    assert.equal(session.questions.at(-1), 'Import 1 transactions?');
    assert.equal(await session.evaluate(notice), '1 transactions imported.');
    const stored = (await session.evaluate(readDatabase)).state;
    assert.deepEqual(stored.transactions.map((x) => [x.date, x.description, x.amount, x.category]), [['2025-01-02', 'Bread', 250, 'food']]);
  });

  await t.test('the same file chosen twice is read twice', async () => {
    session.answerConfirm(false);
    const before = session.questions.length;
    for (let i = 0; i < 2; i++) await chooseThrough(session, 'restore', file('same.json', JSON.stringify(first)));
    session.answerConfirm(true);
    assert.deepEqual(session.questions.slice(before), [question, question]);
  });
});

test('while a file is taken in', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', ...inits([writeControlScript]) });
  await startFrom(session, first);
  await session.evaluate(() => { window.writeControl.mode = 'hold'; });
  await fileMenu(session, 'restore');
  await session.chooseFiles('#file', file('first.json', JSON.stringify(second)));
  await session.waitFor(() => window.writeControl.puts === 1);
  const questions = session.questions.length;

  await t.test('actions, shortcuts, another chosen file and a drop are ignored', async () => {
    await session.evaluate(() => action('nav:accounts'));
    await session.press('Control+,');
    await session.chooseFiles('#file', file('second.json', JSON.stringify(first)));
    await session.evaluate(dropFiles, [['third.json', JSON.stringify(first)]]);
    assert.equal(session.questions.length, questions);
    assert.deepEqual(await session.evaluate(() => [document.getElementById('title').textContent, window.writeControl.puts]), ['Overview', 1]);
  });

  await t.test('leaving the page is objected to', async () => {
    assert.equal(await session.evaluate(objectsToLeaving), true);
  });

  await t.test('once the write has ended the file restored is the first one and the page takes input again', async () => {
    await session.evaluate(() => window.writeControl.release(true));
    await untilIdle(session);
    assert.equal(await session.evaluate(notice), 'Data saved');
    assert.deepEqual((await session.evaluate(readDatabase)).state, second);
    await session.press('Control+,');
    assert.equal(await session.evaluate(() => document.getElementById('title').textContent), 'Settings');
  });
});

test('dropped files', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', ...inits() });
  await startFrom(session, first);

  await t.test('the highlight shows while files are dragged over the page and goes when they leave or drop', async () => {
    const seen = await session.evaluate(() => {
      const content = document.getElementById('content');
      const files = new DataTransfer();
      files.items.add(new File(['x'], 'a.json'));
      const words = new DataTransfer();
      words.setData('text/plain', 'just words');
      const fire = (type, init) => {
        const event = new DragEvent(type, { bubbles: true, cancelable: true, ...init });
        content.dispatchEvent(event);
        return [event.defaultPrevented, content.classList.contains('drop')];
      };
      return {
        text: fire('dragover', { dataTransfer: words }),
        files: fire('dragover', { dataTransfer: files }),
        inside: fire('dragleave', { dataTransfer: files, relatedTarget: document.body }),
        outside: fire('dragleave', { dataTransfer: files }),
        again: fire('dragover', { dataTransfer: files }),
        drop: fire('drop', { dataTransfer: words }),
      };
    });
    assert.deepEqual(seen, {
      text: [false, false], files: [true, true], inside: [false, true], outside: [false, false], again: [true, true], drop: [true, false],
    });
  });

  // Only a name ending in ".json", in any case, restores; every other file goes to the CSV import.
  const csv = 'date,type,account,category,description,amount\n2025-01-02,expense,Main,Groceries,Bread,2.50';
  const names = [['backup.JSON', 'restore'], ['backup.json', 'restore'], ['movements.csv', 'import'], ['backup.json.txt', 'import'], ['backup', 'import']];
  for (const [name, mode] of names) {
    await t.test(`${name} goes to the ${mode}`, async () => {
      await session.evaluate(dismissNotice);
      session.answerConfirm(false);
      const before = session.questions.length;
      const dropped = await session.evaluate(dropFiles, [[name, csv]]);
      await untilIdle(session);
      session.answerConfirm(true);
      assert.deepEqual([dropped.highlighted, dropped.dropPrevented, dropped.after], [true, true, false]);
      if (mode === 'restore') {
        // A CSV text is no JSON: the restore refuses it with the parser's message.
        assert.equal(session.questions.length, before);
        assert.match(await session.evaluate(notice), /^Invalid data: ./);
        assert.notEqual(await session.evaluate(notice), 'Invalid data: Invalid data');
      } else {
        assert.deepEqual(session.questions.slice(before), ['Import 1 transactions?']);
      }
    });
  }

  await t.test('of several files only the first is read', async () => {
    const dropped = await session.evaluate(dropFiles, [['second.json', JSON.stringify(second)], ['first.json', JSON.stringify(first)], ['x.csv', '']]);
    await untilIdle(session);
    assert.equal(dropped.after, false);
    assert.deepEqual((await session.evaluate(readDatabase)).state, second);
  });

  await t.test('a drop while the reset dialog is open only takes the highlight away', async () => {
    await session.evaluate(() => action('resetData'));
    const before = session.questions.length;
    const dropped = await session.evaluate(dropFiles, [['first.json', JSON.stringify(first)]]);
    await untilIdle(session);
    assert.deepEqual([dropped.highlighted, dropped.after, session.questions.length], [true, false, before]);
    assert.deepEqual((await session.evaluate(readDatabase)).state, second);
    await session.click('#resetCancel');
  });
});

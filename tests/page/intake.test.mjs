// File intake: the chooser that each File menu entry opens, a file chosen twice, the page kept
// busy while a file is taken in, and files dropped onto the page with the drop highlight.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ledger, openLedgerPage, readDatabase, startFrom, writeControlScript } from './ledger-storage.mjs';
import {
  fileMenu, file, chooseThrough, untilIdle, notice, dismissNotice, dropFiles, inits,
} from './file-intake.mjs';

const first = ledger({ lang: 'en', theme: 'light' });
const second = { ...ledger({ lang: 'en', theme: 'dark' }), accounts: [{ id: 'other', name: 'Other', kind: 'cash', initial: 5 }] };
const question = 'Restoring replaces all current data. Continue?';

test('the file chooser', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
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
  const session = await openLedgerPage(t, { language: 'en-US' });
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
  const names = [['backup.JSON', true], ['backup.json', true], ['movements.csv', false], ['backup.json.txt', false], ['backup', false]];
  for (const [name, restores] of names) {
    await t.test(`${name} is ${restores ? 'restored' : 'imported'}`, async () => {
      await session.evaluate(dismissNotice);
      session.answerConfirm(false);
      const before = session.questions.length;
      const dropped = await session.evaluate(dropFiles, [[name, JSON.stringify(second)]]);
      await untilIdle(session);
      session.answerConfirm(true);
      assert.deepEqual([dropped.highlighted, dropped.dropPrevented, dropped.after], [true, true, false]);
      if (restores) {
        assert.deepEqual(session.questions.slice(before), [question]);
      } else {
        // A backup is no CSV file of transactions: the import refuses it.
        assert.equal(session.questions.length, before);
        assert.match(await session.evaluate(notice), /^Invalid data: /);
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

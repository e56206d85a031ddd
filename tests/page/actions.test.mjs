// The action dispatcher and the input handlers: verbs and their guards, keyboard shortcuts, the
// row context menu, the Delete key and the entry form's fixed wiring.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  ledger, expense, holdDatabaseCreation, openClosingPage, openLedgerPage, readDatabase, startFrom, pageErrors,
} from './ledger-storage.mjs';

/** Init script: a print request calls `printed`, if set, instead of opening the print dialog. */
function catchPrints() {
  window.print = () => window.printed?.();
}

/**
 * Runs in the page: starts the print action and answers, once the page prints, whether it printed
 * within the action's own task, what that task left behind, and whether an animation frame was
 * drawn before the print dialog opened.
 */
function printOnceDrawn() {
  return new Promise((resolve) => {
    let frames = 0;
    let inTask = null;
    const countFrames = () => {
      frames += 1;
      requestAnimationFrame(countFrames);
    };
    window.printed = () => {
      window.printed = null;
      resolve({ printedInTask: inTask === null, ...inTask, framesBeforePrint: Math.min(frames, 1),
        title: document.getElementById('title').textContent });
    };
    action('print');
    inTask = { page, selected: selected.size };
    requestAnimationFrame(countFrames);
  });
}

test('action verbs', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', init: catchPrints });

  await t.test('sort: the same column reverses, another column starts ascending, the selection stays', async () => {
    const steps = [['sort:date', 'date', true], ['sort:date', 'date', false], ['sort:amount', 'amount', true],
      ['sort:date', 'date', true], ['sort:description', 'description', true], ['sort:description', 'description', false]];
    await session.evaluate(() => selected.add('kept'));
    for (const [verb, column, direction] of steps) {
      assert.deepEqual(await session.evaluate((s) => { action(s); return [sort, ascending, selected.size]; }, verb),
        [column, direction, 1], verb);
    }
  });

  await t.test('clear empties the selection', async () => {
    assert.equal(await session.evaluate(() => { action('clear'); return selected.size; }), 0);
  });

  await t.test('nav takes the first piece after the verb as the view and ignores unknown views', async () => {
    assert.equal(await session.evaluate((s) => { action(s); return document.getElementById('title').textContent; }, 'nav:goals:extra:pieces'), 'Savings goals');
    assert.equal(await session.evaluate(() => { action('nav:nowhere'); action('nav'); return page; }), 'goals');
  });

  await t.test('print switches to the reports view first, then prints from it; the dialog waits for the page to be drawn', async () => {
    await session.evaluate(() => selected.add('x'));
    assert.deepEqual(await session.evaluate(printOnceDrawn),
      { printedInTask: false, page: 'reports', selected: 0, framesBeforePrint: 1, title: 'Reports' });
    await session.evaluate(() => selected.add('y'));
    assert.deepEqual(await session.evaluate(printOnceDrawn),
      { printedInTask: false, page: 'reports', selected: 1, framesBeforePrint: 1, title: 'Reports' });
  });

  await t.test('unknown verbs, and verbs naming an unknown collection, change nothing and raise nothing', async () => {
    const observe = () => JSON.stringify([state, page, sort, ascending, [...selected], document.getElementById('content').innerHTML,
      document.querySelectorAll('dialog[open]').length, document.getElementById('status').textContent]);
    const before = await session.evaluate(observe);
    const verbs = ['', 'bogus', 'constructor', 'toString', '__proto__', 'add:bogus', 'edit:nothing:a', 'delete:bogus:x'];
    await session.evaluate((list) => list.forEach((s) => action(s)), verbs);
    assert.equal(await session.evaluate(observe), before);
    assert.deepEqual(pageErrors(session), []);
  });

  await t.test('an error raised by an action started with a click shows as a notice', async () => {
    await session.evaluate(() => { verbs.about = () => { throw new Error('Broken <b>about</b>'); }; });
    await session.click('#menubar > details:nth-child(4) > summary');
    await session.click('#menubar button[data-action="about"]');
    assert.equal(await session.evaluate(() => document.getElementById('toast').textContent), 'Broken <b>about</b>');
  });
});

test('actions and shortcuts do nothing before start-up has ended', async (t) => {
  const session = await openClosingPage(t, { language: 'en-US', init: holdDatabaseCreation, initArg: false });
  await session.waitFor(() => document.getElementById('status').textContent === 'Loading data…');
  await session.evaluate(() => {
    action('nav:settings');
    action('sort:amount');
  });
  await session.press('Control+,');
  await session.press('Control+f');
  await session.evaluate(() => window.loadGate.release());
  await session.waitFor(() => document.querySelector('#nav .nav'));
  assert.deepEqual(await session.evaluate(() => [page, sort, ascending, document.getElementById('title').textContent]), ['summary', 'date', false, 'Overview']);
});


/** Init script: records, for each key press, whether the page prevented its default. */
function recordKeys() {
  window.keys = [];
  addEventListener('keydown', (event) => window.keys.push([event.key, event.defaultPrevented]));
}

test('keyboard shortcuts', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', init: recordKeys });
  const lastKey = () => session.evaluate(() => window.keys.at(-1));

  const views = [['Control+f', 'Transactions'], ['Control+,', 'Settings'], ['Control+Shift+F', 'Transactions'],
    ['Control+,', 'Settings'], ['Meta+f', 'Transactions']];
  for (const [chord, expected] of views) {
    await t.test(`${chord} opens ${expected} and empties the selection`, async () => {
      await session.evaluate(() => selected.add('x'));
      await session.press(chord);
      assert.deepEqual(await session.evaluate(() => [document.getElementById('title').textContent, selected.size]), [expected, 0]);
      assert.equal((await lastKey())[1], true);
    });
  }

  await t.test('modifier+S without an open form keeps the web view default', async () => {
    await session.press('Control+s');
    assert.deepEqual(await lastKey(), ['s', false]);
  });

  await t.test('with the entry form open, modifier+S submits it and the view shortcuts are left alone', async () => {
    await session.evaluate(() => {
      window.submits = 0;
      modalSave = () => { window.submits += 1; };
      document.getElementById('modal').showModal();
    });
    await session.press('Control+,');
    assert.deepEqual(await lastKey(), [',', false]);
    await session.press('Control+s');
    assert.deepEqual(await lastKey(), ['s', true]);
    assert.deepEqual(await session.evaluate(() => [window.submits, document.getElementById('modal').open, document.getElementById('title').textContent]), [1, true, 'Transactions']);
  });

  await t.test('an error raised by the form save handler shows as a notice and the form stays open', async () => {
    await session.evaluate(() => { modalSave = () => { throw new Error('Amount missing'); }; });
    await session.click('#save');
    assert.deepEqual(await session.evaluate(() => [document.getElementById('toast').textContent, document.getElementById('modal').open]),
      ['Amount missing', true]);
  });

  for (const button of ['#close', '#cancel']) {
    await t.test(`${button} closes the form without saving`, async () => {
      await session.evaluate(() => {
        window.submits = 0;
        modalSave = () => { window.submits += 1; };
        if (!document.getElementById('modal').open) document.getElementById('modal').showModal();
      });
      await session.click(button);
      assert.deepEqual(await session.evaluate(() => [document.getElementById('modal').open, window.submits]), [false, 0]);
    });
  }

  await t.test('F1 is swallowed while the form or the about dialog is open, and left alone while the reset dialog is', async () => {
    const cases = [['#modal', true], ['#aboutDialog', true], ['#resetDialog', false]];
    for (const [dialog, prevented] of cases) {
      await session.evaluate((selector) => document.querySelector(selector).showModal(), dialog);
      await session.press('F1');
      assert.deepEqual(await lastKey(), ['F1', prevented], dialog);
      await session.evaluate((selector) => document.querySelector(selector).close(), dialog);
    }
  });

  await t.test('no shortcut works while the reset dialog is open', async () => {
    await session.press('Control+f');
    await session.evaluate(() => document.getElementById('resetDialog').showModal());
    await session.press('Control+,');
    assert.deepEqual(await session.evaluate(() => [document.getElementById('title').textContent, window.keys.at(-1)]), ['Transactions', [',', false]]);
    await session.evaluate(() => document.getElementById('resetDialog').close());
  });
});

test('the Delete key removes the selected transactions after confirmation', async (t) => {
  const session = await openLedgerPage(t, { language: 'es-ES' });
  await startFrom(session, ledger({ transactions: [expense('t1', '2024-03-01', 100), expense('t2', '2024-03-02', 200), expense('t3', '2024-03-03', 300)] }));
  const storedIds = async () => (await session.evaluate(readDatabase)).state.transactions.map((transaction) => transaction.id);

  await t.test('declining leaves the ledger and the selection', async () => {
    await session.evaluate(() => { selected.add('t1'); selected.add('t3'); });
    session.answerConfirm(false);
    await session.click('#content');
    await session.press('Delete');
    assert.equal(session.questions.at(-1), '¿Eliminar este elemento?');
    assert.deepEqual(await session.evaluate(() => [state.transactions.map((x) => x.id), [...selected]]), [['t1', 't2', 't3'], ['t1', 't3']]);
  });

  await t.test('nothing is asked while the focus is in a field', async () => {
    const asked = session.questions.length;
    await session.evaluate(() => {
      const field = document.createElement('input');
      field.id = 'probe';
      document.getElementById('content').append(field);
      field.focus();
    });
    await session.press('Delete');
    assert.equal(session.questions.length, asked);
  });

  await t.test('confirming removes them, empties the selection and saves', async () => {
    session.answerConfirm(true);
    await session.click('#content');
    await session.press('Delete');
    assert.deepEqual(await session.evaluate(() => [state.transactions.map((x) => x.id), selected.size]), [['t2'], 0]);
    await session.waitFor(() => document.getElementById('status').textContent === 'Datos guardados');
    assert.deepEqual(await storedIds(), ['t2']);
  });
});

test('row context menu', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', viewport: { width: 1000, height: 700 } });
  // A row of a transaction table, as the views draw them.
  await session.evaluate(() => {
    views.summary = () => '<table><tbody><tr data-row="t-9"><td id="cell">Rent</td></tr></tbody></table><p id="outside">x</p>';
    render();
  });
  const rightClick = (selector, x, y) => session.evaluate(([target, clientX, clientY]) => {
    const element = document.querySelector(target);
    return element.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX, clientY }));
  }, [selector, x, y]);
  const menus = () => session.evaluate(() => [...document.querySelectorAll('body > .context')].map((menu) => {
    const box = menu.getBoundingClientRect();
    return {
      buttons: [...menu.querySelectorAll('button')].map((button) => [button.textContent, button.dataset.action, button.className]),
      left: Math.round(box.left), top: Math.round(box.top), right: Math.round(box.right), bottom: Math.round(box.bottom),
    };
  }));

  await t.test('opens at the pointer with edit, duplicate and delete for the row', async () => {
    assert.equal(await rightClick('#cell', 100, 120), false, 'the web view menu is prevented');
    const [shown, ...others] = await menus();
    assert.deepEqual(others, []);
    assert.deepEqual(shown.buttons, [['Edit', 'edit:transactions:t-9', ''], ['Duplicate', 'duplicate:transactions:t-9', ''],
      ['Delete', 'delete:transactions:t-9', 'danger']]);
    assert.deepEqual([shown.left, shown.top], [100, 120]);
  });

  await t.test('near the right and bottom edges it stays 5 px inside the window', async () => {
    await rightClick('#cell', 990, 695);
    const [shown, ...others] = await menus();
    assert.deepEqual(others, []);
    assert.deepEqual([shown.right, shown.bottom], [995, 695]);
  });

  await t.test('a right click outside any row leaves it where it is', async () => {
    const before = await menus();
    assert.equal(await rightClick('#outside', 10, 10), true);
    assert.deepEqual(await menus(), before);
  });

  await t.test('goes away on Escape and on the next click, and survives a render', async () => {
    await session.evaluate(() => render());
    assert.equal((await menus()).length, 1);
    await session.press('Escape');
    assert.equal((await menus()).length, 0);
    await rightClick('#cell', 50, 50);
    await session.click('#title');
    assert.equal((await menus()).length, 0);
  });

  await t.test('a choice closes the menu first: Delete asks once the page has been drawn without it', async () => {
    await rightClick('#cell', 100, 120);
    await session.evaluate(() => {
      let framesWithoutMenu = 0;
      const countFrames = () => {
        framesWithoutMenu += 1;
        requestAnimationFrame(countFrames);
      };
      new MutationObserver((changes, observer) => {
        if (document.querySelector('body > .context')) return;
        observer.disconnect();
        requestAnimationFrame(countFrames);
      }).observe(document.body, { childList: true });
      window.confirm = (text) => {
        window.asked = { text, menus: document.querySelectorAll('body > .context').length, framesWithoutMenu: Math.min(framesWithoutMenu, 1) };
        return false;
      };
    });
    await session.click('body > .context [data-action="delete:transactions:t-9"]');
    await session.waitFor(() => window.asked !== undefined);
    assert.deepEqual(await session.evaluate(() => window.asked),
      { text: 'Delete this item?', menus: 0, framesWithoutMenu: 1 });
  });
});

// The chrome around the views: the menu bar's open and close rules, the appearance switch,
// navigation with its scroll reset, and the busy state.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { engine } from './harness.mjs';
import { openLedgerPage, reloadLedgerPage, readDatabase } from './ledger-storage.mjs';

const menu = (n) => `#menubar > details.appmenu:nth-child(${n}) > summary`;

function openStates() {
  return [...document.querySelectorAll('#menubar > details.appmenu')].map((details) => details.open);
}

test('menu bar', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });

  await t.test('lists the entries of each group with their actions and shortcuts', async () => {
    const groups = await session.evaluate(() => [...document.querySelectorAll('#menubar > details.appmenu')].map((details) => [
      details.querySelector('summary').textContent,
      [...details.querySelectorAll('.menupopup > button')].map((button) => [
        button.querySelector('span').textContent, button.dataset.action, button.querySelector('kbd').textContent]),
    ]));
    assert.deepEqual(groups, [
      ['File', [['New transaction', 'add:transactions', 'Ctrl+N'], ['Import CSV', 'import', ''],
        ['Export CSV', 'exportAll', 'Ctrl+E'], ['Export backup', 'backup', ''], ['Restore backup', 'restore', '']]],
      ['View', [['Overview', 'nav:summary', ''], ['Transactions', 'nav:transactions', ''], ['Accounts', 'nav:accounts', ''],
        ['Budgets', 'nav:budgets', ''], ['Savings goals', 'nav:goals', ''], ['Recurring', 'nav:recurring', ''],
        ['Reports', 'nav:reports', ''], ['Categories', 'nav:categories', '']]],
      ['Tools', [['Settings', 'nav:settings', 'Ctrl+,'], ['Print report', 'print', '']]],
      ['Help', [['User guide', 'manual', 'F1'], ['About Tavoro Pennaro', 'about', '']]],
    ]);
  });

  const closers = [
    ['Escape', () => session.press('Escape')],
    ['a click outside it', () => session.click('#content')],
    ['a click on its own label', () => session.click(menu(1))],
  ];
  for (const [name, close] of closers) {
    await t.test(`a menu closes on ${name}`, async () => {
      await session.click(menu(1));
      assert.deepEqual(await session.evaluate(openStates), [true, false, false, false]);
      await close();
      assert.deepEqual(await session.evaluate(openStates), [false, false, false, false]);
    });
  }

  await t.test('opening another group leaves only that one open', async () => {
    await session.click(menu(1));
    await session.click(menu(2));
    assert.deepEqual(await session.evaluate(openStates), [false, true, false, false]);
    await session.press('Escape');
  });

  await t.test('choosing an entry closes its menu and runs its action', async () => {
    await session.click(menu(2));
    await session.click('#menubar .menupopup button[data-action="nav:reports"]');
    assert.deepEqual(await session.evaluate(openStates), [false, false, false, false]);
    assert.equal(await session.evaluate(() => document.getElementById('title').textContent), 'Reports');
  });

  await t.test('Escape closes menus even while the page is busy', async () => {
    await session.click(menu(3));
    await session.evaluate(() => setBusy(true));
    await session.press('Escape');
    assert.deepEqual(await session.evaluate(openStates), [false, false, false, false]);
    await session.evaluate(() => setBusy(false));
  });
});

const sun = 'M12 2v2 M12 20v2 M2 12h2 M20 12h2 M5 5l2 2 M17 17l2 2 M5 19l2-2 M17 7l2-2 M12 7a5 5 0 1 0 0 10 5 5 0 0 0 0-10';
const moon = 'M20 15A9 9 0 0 1 9 4a9 9 0 1 0 11 11';

function appearance() {
  return {
    dark: document.body.classList.contains('dark'),
    icon: document.querySelector('#theme svg path').getAttribute('d'),
  };
}

test('appearance', async (t) => {
  await t.test('the button switches light and dark, saves, and a reload opens in the saved appearance', async (t) => {
    const session = await openLedgerPage(t, { language: 'en-US', colorScheme: 'light' });
    assert.deepEqual(await session.evaluate(appearance), { dark: false, icon: moon });
    await session.click('#theme');
    assert.deepEqual(await session.evaluate(appearance), { dark: true, icon: sun });
    await session.waitFor(() => document.getElementById('status').textContent === 'Data saved');
    await reloadLedgerPage(session);
    assert.deepEqual(await session.evaluate(appearance), { dark: true, icon: sun });
    await session.click('#theme');
    await session.waitFor(() => document.getElementById('status').textContent === 'Data saved');
    await reloadLedgerPage(session);
    assert.deepEqual(await session.evaluate(appearance), { dark: false, icon: moon });
  });

  for (const [system, expected] of [['dark', 'light'], ['light', 'dark']]) {
    await t.test(`from "auto" under a ${system} system the button sets "${expected}"`, async (t) => {
      const session = await openLedgerPage(t, { language: 'en-US', colorScheme: system });
      await session.click('#theme');
      await session.waitFor(() => document.getElementById('status').textContent === 'Data saved');
      assert.equal((await session.evaluate(readDatabase)).state.settings.theme, expected);
    });
  }

  const fixedScheme = engine === 'webkit' && 'WebKitGTK takes the colour scheme when the page opens';
  await t.test('with "auto", a change of the system colour scheme turns the page without a render', { skip: fixedScheme }, async (t) => {
    const session = await openLedgerPage(t, { language: 'en-US', colorScheme: 'light' });
    // A render rebuilds the menu bar, so the same menu element surviving shows that none ran.
    await session.evaluate(() => { window.menuBefore = document.querySelector('#menubar > details'); });
    await session.emulateColorScheme('dark');
    await session.waitFor(() => document.body.classList.contains('dark'));
    assert.deepEqual(await session.evaluate(appearance), { dark: true, icon: sun });
    await session.emulateColorScheme('light');
    await session.waitFor(() => !document.body.classList.contains('dark'));
    assert.deepEqual(await session.evaluate(appearance), { dark: false, icon: moon });
    assert.equal(await session.evaluate(() => window.menuBefore === document.querySelector('#menubar > details')), true);
  });
});

test('navigation', async (t) => {
  const session = await openLedgerPage(t, { language: 'es-ES' });
  // Tall and wide content stands in for a view, so that the content area can scroll.
  await session.evaluate(() => {
    views.summary = () => '<div style="height:4000px;width:4000px">x</div>';
    views.accounts = views.summary;
    render();
  });
  const scrollTo = (y) => session.evaluate((top) => {
    const content = document.getElementById('content');
    content.scrollTop = top;
    content.scrollLeft = top;
    return content.scrollTop;
  }, y);
  const scroll = () => session.evaluate(() => [document.getElementById('content').scrollTop, document.getElementById('content').scrollLeft]);

  await t.test('a redraw of the same view keeps the scroll position', async () => {
    assert.equal(await scrollTo(300), 300);
    await session.click('#theme');
    assert.deepEqual(await scroll(), [300, 300]);
  });

  for (const target of ['summary', 'accounts']) {
    await t.test(`choosing a view (${target}) empties the selection and shows it from its start`, async () => {
      await scrollTo(300);
      await session.evaluate(() => selected.add('t1'));
      await session.click(`#nav button[data-action="nav:${target}"]`);
      assert.deepEqual(await scroll(), [0, 0]);
      assert.equal(await session.evaluate(() => selected.size), 0);
      assert.deepEqual(await session.evaluate(() => [...document.querySelectorAll('#nav button')].map((button) => [
        button.classList.contains('active'), button.getAttribute('aria-current')]).filter(([active]) => active)), [[true, 'page']]);
      assert.equal(await session.evaluate(() => document.querySelector('#nav .active').dataset.action), `nav:${target}`);
    });
  }
});

test('the busy state makes the chrome inert and ignores actions and shortcuts', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US', colorScheme: 'light' });
  await session.evaluate(() => setBusy(true));
  assert.deepEqual(await session.evaluate(() => ['#menubar', 'aside', 'main', '#modal', '#toast'].map(
    (selector) => document.querySelector(selector).inert)), [true, true, true, false, false]);
  await session.press('Control+,');
  await session.evaluate(() => {
    action('nav:accounts');
    document.getElementById('theme').click();
  });
  assert.deepEqual(await session.evaluate(() => [document.getElementById('title').textContent, document.body.classList.contains('dark')]),
    ['Overview', false]);
  await session.evaluate(() => setBusy(false));
  await session.press('Control+,');
  assert.equal(await session.evaluate(() => document.getElementById('title').textContent), 'Settings');
  assert.equal((await session.evaluate(readDatabase)).records, 0, 'nothing was saved');
});

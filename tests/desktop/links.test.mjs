// An https address the page opens reaches the user's default browser, and only sound web addresses
// do, at most one a second. The default browser of the test's own home is a stand-in that writes
// each address it is given to a file.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { Desktop, exitOf, pageDir, sleep, waitUntil } from './desktop.mjs';

// Points in the window's contents, for the page as drawn at 1200 × 780.
const helpMenu = { x: 191, y: 12 };
const aboutEntry = { x: 195, y: 76 };
// Blank header space above the about dialog.
const headerBlank = { x: 600, y: 75 };
const brightness = (colour) => colour.reduce((sum, channel) => sum + channel, 0);

let desktop;
let opened;

before(async () => {
  desktop = await Desktop.start();
  opened = await desktop.installStandInBrowser();
});
after(async () => { await desktop?.stop(); });

// The about dialog is the page's only way to open an address; until the page has it, its menu
// entry does nothing and this test cannot reach the browser.
const aboutDialogBuilt = (await fs.readFile(path.join(pageDir, 'app.js'), 'utf8')).includes('function showAbout(');

test('the about dialog\'s web button opens the maker\'s site in the default browser', {
  skip: !aboutDialogBuilt && 'the about dialog is not built yet',
}, async () => {
  const program = desktop.startProgram();
  const windowId = await desktop.windowOf(program);
  await desktop.waitForPage(windowId);

  const header = await desktop.windowPixel(windowId, headerBlank.x, headerBlank.y);
  await desktop.click(windowId, helpMenu.x, helpMenu.y);
  await sleep(300);
  await desktop.click(windowId, aboutEntry.x, aboutEntry.y);
  // The keys go to the dialog only once it is open: its backdrop then dims the header.
  await waitUntil(async () => brightness(await desktop.windowPixel(windowId, headerBlank.x, headerBlank.y)) < brightness(header),
    'the about dialog');
  // The dialog focuses its close button; the web button comes right before it.
  await desktop.key(windowId, 'shift+Tab');
  await desktop.key(windowId, 'Return');

  const addresses = await waitUntil(opened, 'the browser to be started');
  assert.match(addresses, /^https:\/\/[^\s/]+\/?\S*\n$/, 'one https address reached the browser');

  await desktop.closeWindow(windowId);
  assert.equal((await exitOf(program)).code, 0);
});

test('the host opens only sound web addresses, in its own normalised form, one a second', async () => {
  const session = await desktop.shellSession();
  // The stand-in browser's log holds what earlier tests opened; this test reads what comes after.
  const earlier = (await opened()).length;
  const openedHere = async () => (await opened()).slice(earlier);
  try {
    await waitUntil(() => session.execute('return Boolean(window.pennaroHost?.urlOpener)'), 'the host object');
    /** What the host answers to each address: "opened", or its refusal. */
    const outcomes = (addresses) => session.execute(`return Promise.all(arguments[0].map((address) =>
      window.pennaroHost.urlOpener.open(address).then(() => 'opened', (error) => error.message)))`, [addresses]);

    const refused = ['http://', 'https://', 'http:///etc/passwd', 'http://user:pass@example.com/',
      'https://example.com/a\nb', 'https://example.com/a\r\nb', 'https://example.com/a b', 'https://example.com/\0',
      ` https://example.com/`, `https://example.com/${'a'.repeat(2 * 1024 * 1024)}`, 'mailto:someone@example.com',
      'file:///etc/passwd'];
    for (const [index, outcome] of (await outcomes(refused)).entries()) {
      assert.match(outcome, /^address .*(refused|outside the scope)/, `refused: ${JSON.stringify(refused[index].slice(0, 40))}`);
    }

    // A link that asks for a new window goes through the same rule.
    await session.execute(`const link = Object.assign(document.createElement('a'),
      { href: 'http://user:pass@example.com/link', target: '_blank', textContent: 'x' });
      document.body.append(link); link.click(); link.remove();`);

    // A sound address reaches the browser normalised. Of a burst of calls, at most one a second
    // goes through, however fast the machine runs them; the rest are refused.
    const burst = ['https://Example.COM:443/Path?q=a|b', ...Array(49).fill('https://example.com/again')];
    const { results, elapsed } = await session.execute(`const start = performance.now();
      return Promise.all(arguments[0].map((address) => window.pennaroHost.urlOpener.open(address).then(
        () => 'opened', (error) => error.message))).then((results) => ({ results, elapsed: performance.now() - start }))`, [burst]);
    assert.equal(results[0], 'opened');
    const pacing = 'address refused: another address was opened less than a second ago';
    assert.deepEqual(results.filter((outcome) => outcome !== 'opened' && outcome !== pacing), []);
    const admitted = results.filter((outcome) => outcome === 'opened').length;
    assert.ok(admitted <= 1 + Math.floor(elapsed / 1000), `${admitted} opened in ${Math.round(elapsed)} ms`);
    const expected = ['https://example.com/Path?q=a%7Cb', ...Array(admitted - 1).fill('https://example.com/again')]
      .map((line) => `${line}\n`).join('');
    assert.equal(await waitUntil(async () => ((await openedHere()).length >= expected.length ? openedHere() : ''),
      'the browser to be started'), expected);

    // A person's next click, a moment later, opens again.
    await sleep(1100);
    assert.deepEqual(await outcomes(['https://example.com/later']), ['opened']);
    await waitUntil(async () => (await openedHere()).endsWith('https://example.com/later\n'), 'the second address');
    assert.equal(await openedHere(), `${expected}https://example.com/later\n`, 'nothing else reached the browser');
  } finally {
    await session.close();
  }
});

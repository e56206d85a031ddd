// An https address the page opens reaches the user's default browser. The default browser of the
// test's own home is a stand-in that writes each address it is given to a file.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import fs from 'node:fs/promises';
import path from 'node:path';
import { Desktop, exitOf, pageDir, sleep, waitUntil } from './desktop.mjs';

const run = promisify(execFile);
// Points in the window's contents, for the page as drawn at 1200 × 780.
const helpMenu = { x: 191, y: 12 };
const aboutEntry = { x: 195, y: 76 };

let desktop;
let opened;

async function installStandInBrowser() {
  opened = path.join(desktop.home, 'opened.txt');
  const browser = path.join(desktop.home, 'stand-in-browser');
  await fs.writeFile(browser, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`, { mode: 0o755 });
  const applications = path.join(desktop.env.XDG_DATA_HOME, 'applications');
  await fs.mkdir(applications, { recursive: true });
  await fs.writeFile(path.join(applications, 'stand-in-browser.desktop'), [
    '[Desktop Entry]', 'Type=Application', 'Name=Stand-in browser', `Exec=${browser} %u`,
    'MimeType=x-scheme-handler/http;x-scheme-handler/https;', '',
  ].join('\n'));
  for (const type of ['x-scheme-handler/http', 'x-scheme-handler/https']) {
    await run('xdg-mime', ['default', 'stand-in-browser.desktop', type], { env: desktop.env });
  }
}

before(async () => {
  desktop = await Desktop.start();
  await installStandInBrowser();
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
  await sleep(500);

  await desktop.click(windowId, helpMenu.x, helpMenu.y);
  await sleep(300);
  await desktop.click(windowId, aboutEntry.x, aboutEntry.y);
  await sleep(500);
  // The dialog focuses its close button; the web button comes right before it.
  await desktop.key(windowId, 'shift+Tab');
  await desktop.key(windowId, 'Return');

  const addresses = await waitUntil(() => fs.readFile(opened, 'utf8').catch(() => ''), 'the browser to be started');
  assert.match(addresses, /^https:\/\/[^\s/]+\/?\S*\n$/, 'one https address reached the browser');

  await desktop.closeWindow(windowId);
  assert.equal((await exitOf(program)).code, 0);
});

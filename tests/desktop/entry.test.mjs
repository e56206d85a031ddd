// Keeping the ledger by hand in the real window: an account and a transaction entered through the
// entry form with the mouse and the keyboard are there again after the program is closed and
// started anew.
import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { Desktop, exitOf, isDark, waitUntil } from './desktop.mjs';

// Points in the window's contents, for the overview of a fresh ledger drawn at 1200 × 780.
const createAccountButton = { x: 292, y: 180 };
// A blank spot of the header, which the form's backdrop dims while the form is open.
const headerBlank = { x: 600, y: 60 };
// Once a ledger has an account, the welcome panel is gone: here the expense bar of the month's
// first category is drawn, in the accent colour.
const firstCategoryBar = { x: 995, y: 314 };
// The start of the footer's status line, which reads "Data saved" once start-up has ended and
// again once the last change is written.
const statusStrip = { x: 200, y: 761, width: 120, height: 12 };

let desktop;
beforeEach(async () => { desktop = await Desktop.start(); });
afterEach(async () => { await desktop?.stop(); });

async function startAndWait() {
  const program = desktop.startProgram();
  const windowId = await desktop.windowOf(program);
  await desktop.waitForPage(windowId);
  return { program, windowId };
}

const pixel = (windowId, { x, y }) => desktop.windowPixel(windowId, x, y);
/** The accent colour of bars, #159d88: green well above red. */
const accent = ([red, green]) => green - red > 80;
const dimmed = async (windowId) => {
  const [red, green, blue] = await pixel(windowId, headerBlank);
  return red + green + blue < 3 * 200;
};

/** The footer's status line as drawn: its pixels, as text to compare. */
async function statusLine(windowId) {
  return (await desktop.windowPicture(windowId, statusStrip)).bytes.toString('base64');
}

async function typeText(text) {
  await desktop.tool('xdotool', ['type', '--delay', '20', text]);
}

test('an account and a transaction entered in the window are there after a restart', async () => {
  const first = await startAndWait();
  assert.equal(isDark(await pixel(first.windowId, createAccountButton)), true, 'a fresh ledger offers to create an account');
  const saved = await statusLine(first.windowId);

  // The welcome panel's button opens the account form with the focus in its name.
  await desktop.click(first.windowId, createAccountButton.x, createAccountButton.y);
  await waitUntil(() => dimmed(first.windowId), 'the account form');
  await typeText('Household');
  await desktop.key(first.windowId, 'Return');
  await waitUntil(async () => !(await dimmed(first.windowId)), 'the account form to close');

  // Ctrl+N opens the transaction form on its type; the description and the amount follow.
  await desktop.key(first.windowId, 'ctrl+n');
  await waitUntil(() => dimmed(first.windowId), 'the transaction form');
  await desktop.key(first.windowId, 'Tab');
  await typeText('Market groceries');
  await desktop.key(first.windowId, 'Tab');
  await desktop.key(first.windowId, 'ctrl+a');
  await typeText('12.50');
  await desktop.key(first.windowId, 'Return');
  await waitUntil(async () => !(await dimmed(first.windowId)), 'the transaction form to close');
  // Kept with the home folder when KEEP_DESKTOP_FILES is set, to look at.
  await desktop.screenshot(path.join(desktop.home, 'entered.png'));
  await waitUntil(async () => accent(await pixel(first.windowId, firstCategoryBar)), 'the expense to be drawn');
  // The form's save showed "Saving…" as the form closed; the status line reads "Data saved" again
  // once the write has ended.
  await waitUntil(async () => (await statusLine(first.windowId)) === saved, 'the change to be written');

  // Everything is written: the window closes without asking.
  await desktop.closeWindow(first.windowId);
  const { code, stderr } = await exitOf(first.program);
  assert.equal(code, 0, stderr);

  const second = await startAndWait();
  await desktop.screenshot(path.join(desktop.home, 'restarted.png'));
  await waitUntil(async () => accent(await pixel(second.windowId, firstCategoryBar)), 'the expense to be drawn again');
  assert.equal(isDark(await pixel(second.windowId, createAccountButton)), false, 'the account is still there');
  await desktop.closeWindow(second.windowId);
  assert.equal((await exitOf(second.program)).code, 0);
});

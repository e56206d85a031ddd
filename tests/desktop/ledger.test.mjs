// The ledger kept across runs: a change made in the window is stored in the program's fixed data
// folder, a second instance shares it without damaging it and never silently overwrites the first
// one's change, and closing with a change not yet written asks first.
import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { Desktop, exitOf, isDark, waitUntil } from './desktop.mjs';

// Points in the window's contents, for the page as drawn at 1200 × 780.
const appearanceButton = { x: 993, y: 52 };
const headerBackground = { x: 600, y: 75 };

let desktop;
beforeEach(async () => { desktop = await Desktop.start(); });
afterEach(async () => { await desktop?.stop(); });

async function startAndWait(args) {
  const program = desktop.startProgram(args);
  const windowId = await desktop.windowOf(program);
  await desktop.waitForPage(windowId);
  return { program, windowId };
}

/**
 * Shows `instance` alone. Every instance's window opens in the same place, and a window shows what
 * lay beneath it until it has drawn itself, which could pass for its own page. So the `others` are
 * minimised, and the one shown is drawn anew, from a bare screen, before it is clicked or looked at.
 */
async function showOnly(instance, others) {
  await minimise(others);
  await desktop.tool('xdotool', ['windowactivate', '--sync', instance.windowId]);
  await desktop.waitForPage(instance.windowId);
}

/** Starts another instance while `running` ones are open, with its window alone on the screen. */
async function startBeside(running) {
  await minimise(running);
  return startAndWait();
}

async function minimise(instances) {
  for (const { windowId } of instances) await desktop.tool('xdotool', ['windowminimize', '--sync', windowId]);
}

const headerIsDark = async (windowId) => isDark(await desktop.windowPixel(windowId, headerBackground.x, headerBackground.y));

async function turnDark(windowId) {
  assert.equal(await headerIsDark(windowId), false, 'a first start is light');
  await desktop.click(windowId, appearanceButton.x, appearanceButton.y);
  await waitUntil(() => headerIsDark(windowId), 'the header to turn dark');
}

/** Waits until the window's change has been written: its status line reads "Data saved" again. */
const written = ({ windowId }) => waitUntil(async () => (await desktop.statusOf(windowId)) === 'saved',
  'the change to be written');

async function closeAndExpectEnd({ program, windowId }) {
  await desktop.closeWindow(windowId);
  const { code, stderr } = await exitOf(program);
  assert.equal(code, 0, stderr);
}

test('the appearance chosen is still there at the next start', async () => {
  const first = await startAndWait();
  await turnDark(first.windowId);
  await written(first);
  await closeAndExpectEnd(first);

  const second = await startAndWait();
  assert.equal(await headerIsDark(second.windowId), true, 'the next start opens dark');
  await closeAndExpectEnd(second);
});

test('a second instance opens its own window and leaves the stored ledger whole', async () => {
  const first = await startAndWait();
  await turnDark(first.windowId);
  await written(first);

  const second = await startBeside([first]);
  assert.notEqual(second.windowId, first.windowId);
  assert.equal(await headerIsDark(second.windowId), true, 'the second instance reads the stored ledger');
  await closeAndExpectEnd(second);
  await showOnly(first, []);
  assert.equal(await headerIsDark(first.windowId), true);
  await closeAndExpectEnd(first);

  const third = await startAndWait();
  assert.equal(await headerIsDark(third.windowId), true, 'the stored ledger is intact');
  await closeAndExpectEnd(third);
});

test('two instances that both change the ledger never silently lose a change', async () => {
  const first = await startAndWait();
  await turnDark(first.windowId);
  await written(first);
  const second = await startBeside([first]);
  assert.equal(await headerIsDark(second.windowId), true, 'the second instance reads the stored ledger');
  const other = (instance) => (instance === first ? second : first);
  const toggle = async (instance, dark) => {
    const { windowId } = instance;
    await showOnly(instance, [other(instance)]);
    await desktop.click(windowId, appearanceButton.x, appearanceButton.y);
    await waitUntil(async () => (await headerIsDark(windowId)) === dark, `the header to turn ${dark ? 'dark' : 'light'}`);
  };
  const failureStatusShown = async () => (await desktop.statusOf(second.windowId)) === 'failed';

  // The first changes the ledger; the second, still holding the ledger it read, then makes its own change.
  // Its write must have ended before the second one's starts.
  await toggle(first, false);
  await written(first);
  await showOnly(second, [first]);
  assert.equal(await failureStatusShown(), false);
  await toggle(second, false);
  // It writes nothing over the first one's ledger, and tells so.
  await waitUntil(failureStatusShown, 'the failure status in the second window');

  // The first instance goes on saving its own changes.
  await toggle(first, true);
  await written(first);

  // The second instance's change was not written, so closing it asks first; the first closes at once.
  await desktop.closeWindow(second.windowId);
  await desktop.key(await desktop.questionOf(second.program, second.windowId), 'Return');
  assert.equal((await exitOf(second.program)).code, 0);
  await closeAndExpectEnd(first);

  const third = await startAndWait();
  assert.equal(await headerIsDark(third.windowId), true, 'the first instance\'s last change is the one stored');
  await closeAndExpectEnd(third);
});

test('closing with a change not yet written asks before leaving', async () => {
  // A file where the web view keeps its databases: nothing can be stored, so every change stays
  // unwritten.
  await fs.mkdir(path.join(desktop.dataFolder, 'databases'), { recursive: true });
  await fs.writeFile(path.join(desktop.dataFolder, 'databases', 'indexeddb'), 'not a folder');
  const running = await startAndWait();
  await desktop.click(running.windowId, appearanceButton.x, appearanceButton.y);
  await waitUntil(() => headerIsDark(running.windowId), 'the header to turn dark');

  // Staying keeps the window, and the page goes on working.
  await desktop.closeWindow(running.windowId);
  const stay = await desktop.questionOf(running.program, running.windowId);
  await desktop.key(stay, 'Escape');
  await desktop.windowGone(running.program, stay);
  await desktop.click(running.windowId, appearanceButton.x, appearanceButton.y);
  await waitUntil(async () => !(await headerIsDark(running.windowId)), 'the header to turn light again');

  // Leaving ends the program normally.
  await desktop.closeWindow(running.windowId);
  await desktop.key(await desktop.questionOf(running.program, running.windowId), 'Return');
  const { code } = await exitOf(running.program);
  assert.equal(code, 0);
});

// Closing the window while its page cannot answer: a close request ends, within seconds, in the
// leave question or in the window's close, whether the page's process is stuck (stopped here)
// or gone. Closing a page that answers is the subject of ledger.test.mjs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import { Desktop, exitOf, isDark, programTitle, sleep, waitUntil } from './desktop.mjs';

// The longest a close request may take to bring the question while the page is silent: the
// program waits ten seconds for the page, and a busy pair of cores has run its timers a second late.
const questionBound = 15000;
// A second request brings it at once: well before the program stops waiting for the page.
const secondRequestBound = 2000;

// Points in the window's contents, for the page as drawn at 1200 × 780.
const appearanceButton = { x: 993, y: 52 };
const headerBackground = { x: 600, y: 75 };

let desktop;
before(async () => { desktop = await Desktop.start(); });
after(async () => { await desktop?.stop(); });

/** The process id of the web process that runs the program's page: its child of that name. */
async function webProcessOf(program) {
  for (const entry of await fs.readdir('/proc')) {
    const stat = await fs.readFile(`/proc/${entry}/stat`, 'utf8').catch(() => '');
    // "pid (name) state ppid ...": the name may hold blanks, so fields are read after its ')'.
    const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (parent === program.pid && name.startsWith('WebKitWebProc')) return Number(entry);
  }
  throw new Error('the program has no web process');
}

/** Starts the program, waits for its page, and notes its web process, which `t` ends at last. */
async function startAndWait(t) {
  const program = desktop.startProgram();
  const windowId = await desktop.windowOf(program);
  await desktop.waitForPage(windowId);
  const webProcess = await webProcessOf(program);
  // A stopped web process outlives the program and holds its output open: it is ended for good.
  t.after(() => { try { process.kill(webProcess, 'SIGKILL'); } catch { /* already gone */ } });
  return { program, windowId, webProcess };
}

test('a page that cannot answer: the question comes within the bound, and the user decides', async (t) => {
  const { program, windowId, webProcess } = await startAndWait(t);
  const headerIsDark = async () => isDark(await desktop.windowPixel(windowId, headerBackground.x, headerBackground.y));
  assert.equal(await headerIsDark(), false, 'a first start is light');
  process.kill(webProcess, 'SIGSTOP');

  await desktop.closeWindow(windowId);
  const stay = await desktop.questionOf(program, windowId, questionBound);
  await desktop.key(stay, 'Escape');
  await desktop.windowGone(program, stay);
  assert.ok((await desktop.windowsOf(program)).some(({ id }) => id === windowId), 'Cancel keeps the window');

  // The page goes on; its answer to the request, which now arrives, changes nothing.
  process.kill(webProcess, 'SIGCONT');
  await desktop.click(windowId, appearanceButton.x, appearanceButton.y);
  await waitUntil(headerIsDark, 'the header to turn dark');
  // The main window and its question are the windows titled with the program's name; a tooltip
  // of the button under the pointer may come and go beside them.
  const titled = (await desktop.windowsOf(program)).filter(({ title }) => title === programTitle);
  assert.deepEqual(titled.map(({ id }) => id), [windowId], 'no close, no question');

  // Two requests at once, to a page that is stuck again: the question at once, and OK leaves.
  process.kill(webProcess, 'SIGSTOP');
  await desktop.key(windowId, 'alt+F4', 'alt+F4');
  const leave = await desktop.questionOf(program, windowId, secondRequestBound);
  await desktop.key(leave, 'Return');
  const { code, stderr } = await exitOf(program);
  assert.equal(code, 0, stderr);
});

test('a web process killed while its answer is awaited: that one request closes the window', async (t) => {
  const { program, windowId, webProcess } = await startAndWait(t);
  process.kill(webProcess, 'SIGSTOP');
  await desktop.closeWindow(windowId);
  // Within the bound, before any question; a question would keep the program from ending.
  await sleep(500);
  process.kill(webProcess, 'SIGKILL');
  const { code, stderr } = await exitOf(program);
  assert.equal(code, 0, stderr);
});

// Printing from the Tools menu goes through the desktop's print dialog: cancelling it leaves the
// program as it was, and printing to a file gives the report without the program's chrome.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import fs from 'node:fs/promises';
import path from 'node:path';
import { Desktop, exitOf, sleep, waitUntil } from './desktop.mjs';

const run = promisify(execFile);
// Points in the window's contents, for the English page as drawn at 1200 × 780.
const toolsMenu = { x: 135, y: 12 };
const printEntry = { x: 160, y: 76 };
// The print-to-file printer: the first row of the dialog's printer list.
const printToFileRow = { x: 80, y: 90 };

let desktop;
before(async () => { desktop = await Desktop.start(); });
after(async () => { await desktop?.stop(); });

async function openPrintDialog(program, windowId) {
  await desktop.click(windowId, toolsMenu.x, toolsMenu.y);
  await sleep(300);
  await desktop.click(windowId, printEntry.x, printEntry.y);
  return desktop.windowNamed(program, '^Print$', 10000);
}

/** How light a part of an image is, from 0 (black) to 1 (white). */
async function lightness(image, { x, y, width, height }) {
  const { stdout } = await run('convert', [image, '-crop', `${width}x${height}+${x}+${y}`, '+repage', '-colorspace', 'Gray',
    '-format', '%[fx:mean]', 'info:']);
  return Number(stdout);
}

test('the print dialog prints the report to a PDF file without the side bar, menus, buttons and footer', async (t) => {
  const work = path.join(desktop.home, 'work');
  await fs.mkdir(work);
  const program = desktop.startProgram([], { cwd: work });
  const windowId = await desktop.windowOf(program);
  await desktop.waitForPage(windowId);
  // The print-to-file printer writes into the working folder unless told otherwise.
  const printed = path.join(work, 'output.pdf');

  await t.test('cancelling the dialog prints nothing and leaves the program running', async () => {
    const dialog = await openPrintDialog(program, windowId);
    await desktop.key(dialog, 'Escape');
    await waitUntil(async () => (await desktop.windowsOf(program)).every((window) => window.title !== 'Print'),
      'the print dialog to close', 10000);
    await sleep(1000);
    assert.equal(program.exitCode, null);
    assert.deepEqual((await desktop.windowsOf(program)).map((window) => window.title), ['Tavoro Pennaro']);
    await assert.rejects(fs.access(printed));
    assert.deepEqual(await fs.readdir(work), []);
  });

  await t.test('printing to a file gives the reports view alone', async () => {
    const dialog = await openPrintDialog(program, windowId);
    await desktop.click(dialog, printToFileRow.x, printToFileRow.y);
    await sleep(500);
    await desktop.key(dialog, 'alt+p');
    const text = await waitUntil(() => run('pdftotext', [printed, '-']).then(({ stdout }) => stdout, () => ''),
      'the printed file', 30000);
    assert.match(text, /Reports/, 'the report\'s title is printed');
    for (const chrome of ['Savings goals', 'Local data', 'New transaction', 'Data saved', '1.0.0', 'Tools']) {
      assert.doesNotMatch(text, new RegExp(chrome), `"${chrome}" is not printed`);
    }
    await run('pdftoppm', ['-r', '40', '-png', printed, path.join(desktop.home, 'printed')]);
    const pages = (await fs.readdir(desktop.home)).filter((name) => /^printed-\d+\.png$/.test(name)).sort();
    assert.ok(pages.length >= 1);
    for (const page of pages) {
      const image = path.join(desktop.home, page);
      const { stdout } = await run('identify', ['-format', '%w %h', image]);
      const [width, height] = stdout.split(' ').map(Number);
      // The dark side bar would fill the left part of the page from top to bottom.
      const leftBand = { x: 0, y: Math.round(height * 0.1), width: Math.round(width * 0.2), height: Math.round(height * 0.8) };
      assert.ok(await lightness(image, leftBand) > 0.95, `${page}: no side bar`);
    }
  });

  await desktop.closeWindow(windowId);
  assert.equal((await exitOf(program)).code, 0);
});

// Printing from the Tools menu goes through the desktop's print dialog: cancelling it leaves the
// program as it was, and printing to a file gives the report without the program's chrome.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import fs from 'node:fs/promises';
import path from 'node:path';
import { Desktop, exitOf, isDark, sleep, waitUntil } from './desktop.mjs';

const run = promisify(execFile);
// Points in the window's contents, for the English page as drawn at 1200 × 780.
const toolsMenu = { x: 135, y: 12 };
const printEntry = { x: 160, y: 76 };
// The print-to-file printer: the first row of the dialog's printer list.
const printToFileRow = { x: 80, y: 90 };
const appearanceButton = { x: 993, y: 52 };
// The side bar's entry of the reports view, whose left edge is marked while the view is shown.
const reportsEntryEdge = { x: 1, y: 325 };

let desktop;
before(async () => { desktop = await Desktop.start(); });
after(async () => { await desktop?.stop(); });

async function openPrintDialog(program, windowId) {
  await desktop.click(windowId, toolsMenu.x, toolsMenu.y);
  await sleep(300);
  await desktop.click(windowId, printEntry.x, printEntry.y);
  return desktop.windowNamed(program, '^Print$');
}

/**
 * Whether the dialog's Print button can be pressed: its label is grey until a printer is chosen,
 * dark text once one is. The button stands at the dialog's lower right corner.
 */
async function printButtonEnabled(dialog) {
  const { width, height } = await desktop.geometry(dialog);
  const image = path.join(desktop.home, 'print-dialog.png');
  await desktop.tool('import', ['-window', dialog, image]);
  const { stdout } = await run('convert', [image, '-crop', `30x14+${width - 70}+${height - 37}`, '+repage', '-colorspace', 'Gray',
    '-format', '%[fx:minima]', 'info:']);
  return Number(stdout) < 0.35;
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

  await t.test('the dialog opens over the reports view; cancelling it prints nothing and leaves the program running', async () => {
    const dialog = await openPrintDialog(program, windowId);
    // The web view may show the page's last frame a while after the dialog maps: on a busy machine,
    // over a second later on the first print of a session. The dialog must still be open then.
    await waitUntil(async () => !isDark(await desktop.windowPixel(windowId, reportsEntryEdge.x, reportsEntryEdge.y)),
      'the reports view to be drawn behind the dialog');
    assert.ok((await desktop.windowsOf(program)).some(({ id }) => id === dialog), 'the print dialog is still open');
    await desktop.key(dialog, 'Escape');
    await waitUntil(async () => (await desktop.windowsOf(program)).every((window) => window.title !== 'Print'),
      'the print dialog to close');
    await sleep(1000);
    assert.equal(program.exitCode, null);
    assert.deepEqual((await desktop.windowsOf(program)).map((window) => window.title), ['Tavoro Pennaro']);
    await assert.rejects(fs.access(printed));
    assert.deepEqual(await fs.readdir(work), []);
  });

  /** Prints the report to the PDF file through the dialog, and answers the file's text. */
  async function printToFile() {
    const dialog = await openPrintDialog(program, windowId);
    await desktop.click(dialog, printToFileRow.x, printToFileRow.y);
    await waitUntil(() => printButtonEnabled(dialog), 'the Print button to be enabled');
    await desktop.key(dialog, 'alt+p');
    return waitUntil(() => run('pdftotext', [printed, '-']).then(({ stdout }) => stdout, () => ''), 'the printed file');
  }

  /** The printed file's pages as pictures, named after `prefix`. */
  async function printedPages(prefix) {
    await run('pdftoppm', ['-r', '40', '-png', printed, path.join(desktop.home, prefix)]);
    const pages = (await fs.readdir(desktop.home)).filter((name) => new RegExp(`^${prefix}-\\d+\\.png$`).test(name)).sort();
    assert.ok(pages.length >= 1);
    return pages.map((page) => path.join(desktop.home, page));
  }

  await t.test('printing to a file gives the reports view alone', async () => {
    const text = await printToFile();
    assert.match(text, /Reports/, 'the report\'s title is printed');
    for (const chrome of ['Savings goals', 'Local data', 'New transaction', 'Data saved', '1.0.0', 'Tools']) {
      assert.doesNotMatch(text, new RegExp(chrome), `"${chrome}" is not printed`);
    }
    for (const image of await printedPages('printed')) {
      const { stdout } = await run('identify', ['-format', '%w %h', image]);
      const [width, height] = stdout.split(' ').map(Number);
      // The dark side bar would fill the left part of the page from top to bottom.
      const leftBand = { x: 0, y: Math.round(height * 0.1), width: Math.round(width * 0.2), height: Math.round(height * 0.8) };
      assert.ok(await lightness(image, leftBand) > 0.95, `${path.basename(image)}: no side bar`);
    }
  });

  await t.test('in the dark appearance the printout is still dark text on white paper', async () => {
    await desktop.click(windowId, appearanceButton.x, appearanceButton.y);
    await waitUntil(async () => isDark(await desktop.windowPixel(windowId, 600, 75)), 'the dark appearance');
    await fs.rm(printed);
    assert.match(await printToFile(), /Reports/);
    for (const image of await printedPages('dark')) {
      const { stdout } = await run('convert', [image, '-colorspace', 'Gray', '-threshold', '40%', '-format', '%[fx:1-mean]', 'info:']);
      // Text is thin: dark panels, tiles or a dark header would cover much of the page.
      assert.ok(Number(stdout) < 0.05, `${path.basename(image)}: ${Number(stdout).toFixed(3)} of the page is dark`);
    }
    assert.equal(isDark(await desktop.windowPixel(windowId, 600, 75)), true, 'the window stays dark');
  });

  await desktop.closeWindow(windowId);
  assert.equal((await exitOf(program)).code, 0);
});

// The Help menu's two dialogs in the real window, light and dark: Help → About and Help → User
// guide (and F1) open their dialog over the dimmed page, each as wide as it is drawn, and Escape
// closes it again. Screenshots of each dialog are kept with the desktop's files (KEEP_DESKTOP_FILES).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import path from 'node:path';
import { Desktop, exitOf, isDark, sleep, waitUntil } from './desktop.mjs';

const run = promisify(execFile);

// Points in the window's contents, for the page as drawn at 1200 × 780.
const helpMenu = { x: 191, y: 12 };
const guideEntry = { x: 195, y: 47 };
const aboutEntry = { x: 195, y: 76 };
const appearanceButton = { x: 993, y: 52 };
// The savings goals view of an empty ledger leaves the content area blank below its first lines.
const goalsView = { x: 80, y: 255 };
// The header lies above both dialogs; the first point lies inside both (in blank space of each);
// the second only inside the guide, which is wider than the about dialog.
const probes = { header: { x: 600, y: 75 }, insideBoth: { x: 830, y: 390 }, guideOnly: { x: 900, y: 560 } };

// Over each probe: "page" as drawn with no dialog, "dimmed" under the dialog's backdrop, "dialog"
// covered by the dialog's own brighter panel.
const expected = {
  about: { header: 'dimmed', insideBoth: 'dialog', guideOnly: 'dimmed' },
  guide: { header: 'dimmed', insideBoth: 'dialog', guideOnly: 'dialog' },
  none: { header: 'page', insideBoth: 'page', guideOnly: 'page' },
};

let desktop;
before(async () => { desktop = await Desktop.start(); });
after(async () => { await desktop?.stop(); });

const brightness = (colour) => colour.reduce((sum, channel) => sum + channel, 0);

/** The brightness of each probe in one picture of the window. */
async function probeBrightness(windowId) {
  const picture = await desktop.windowPicture(windowId);
  const seen = {};
  for (const [name, { x, y }] of Object.entries(probes)) seen[name] = brightness(picture.colourAt(x, y));
  return seen;
}

/** What covers each probe now, compared with the same probe on the page without a dialog. */
async function cover(windowId, page) {
  const now = await probeBrightness(windowId);
  const seen = {};
  for (const name of Object.keys(probes)) {
    if (now[name] === page[name]) seen[name] = 'page';
    else seen[name] = now[name] < page[name] ? 'dimmed' : 'dialog';
  }
  return seen;
}

async function waitForCover(windowId, page, dialog) {
  const wanted = JSON.stringify(expected[dialog]);
  let last;
  try {
    await waitUntil(async () => JSON.stringify(last = await cover(windowId, page)) === wanted, `the ${dialog} state`);
  } catch {
    assert.deepEqual(last, expected[dialog], `the window shows the ${dialog} state`);
  }
}

/** A picture of the window's contents, kept in the desktop's home under `name`. */
async function keepScreenshot(windowId, name) {
  const { x, y, width, height } = await desktop.geometry(windowId);
  const file = path.join(desktop.home, `${name}.png`);
  await desktop.screenshot(file);
  await run('convert', [file, '-crop', `${width}x${height}+${x}+${y}`, '+repage', file]);
  return file;
}

async function chooseHelpEntry(windowId, entry) {
  await desktop.click(windowId, helpMenu.x, helpMenu.y);
  await sleep(300);
  await desktop.click(windowId, entry.x, entry.y);
}

test('Help → About and Help → User guide open their dialogs in the real window', async (t) => {
  const program = desktop.startProgram();
  const windowId = await desktop.windowOf(program);
  await desktop.waitForPage(windowId);
  await desktop.click(windowId, goalsView.x, goalsView.y);
  // The view is drawn in the same frame as the side bar's mark on its entry.
  await waitUntil(async () => !isDark(await desktop.windowPixel(windowId, 1, goalsView.y)), 'the savings goals view');

  for (const appearance of ['light', 'dark']) {
    if (appearance === 'dark') {
      await desktop.click(windowId, appearanceButton.x, appearanceButton.y);
      await waitUntil(async () => isDark(await desktop.windowPixel(windowId, probes.header.x, probes.header.y)), 'the dark appearance');
    }
    const page = await probeBrightness(windowId);

    await t.test(`${appearance}: Help → About opens the about dialog, Escape closes it`, async () => {
      await chooseHelpEntry(windowId, aboutEntry);
      await waitForCover(windowId, page, 'about');
      await keepScreenshot(windowId, `about-${appearance}`);
      await desktop.key(windowId, 'Escape');
      await waitForCover(windowId, page, 'none');
    });

    await t.test(`${appearance}: Help → User guide opens the guide, Escape from its search box closes it`, async () => {
      await chooseHelpEntry(windowId, guideEntry);
      await waitForCover(windowId, page, 'guide');
      await keepScreenshot(windowId, `guide-${appearance}`);
      await desktop.key(windowId, 'Escape');
      await waitForCover(windowId, page, 'none');
    });

    await t.test(`${appearance}: F1 opens the guide`, async () => {
      await desktop.key(windowId, 'F1');
      await waitForCover(windowId, page, 'guide');
      await desktop.key(windowId, 'Escape');
      await waitForCover(windowId, page, 'none');
    });
  }

  await desktop.closeWindow(windowId);
  assert.equal((await exitOf(program)).code, 0);
});

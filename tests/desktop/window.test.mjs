// The main window: where and how large it opens, how small it can be made, the page it shows, and
// how closing it ends the program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';
import fs from 'node:fs/promises';
import path from 'node:path';
import { Desktop, exitOf, pageDir, root, waitUntil } from './desktop.mjs';

const run = promisify(execFile);
let desktop;
let references;

before(async () => {
  desktop = await Desktop.start();
  // Drawn while no other window is open, so that nothing covers them. Without a host the footer is
  // whole as soon as the page is drawn; the version arrives from the host a moment later.
  references = { withoutVersion: await referenceFooter(null, 'none') };
  references.withVersion = await referenceFooter('1.0.0', 'version', versionShown);
});
after(async () => { await desktop?.stop(); });

// The right end of the footer: the product name and the version.
const footerVersionArea = { x: 880, y: 752, width: 320, height: 28 };

async function windowImage(windowId, file) {
  const { x, y, width, height } = await desktop.geometry(windowId);
  await desktop.screenshot(file);
  await run('convert', [file, '-crop', `${width}x${height}+${x}+${y}`, '+repage', file]);
  return file;
}

async function crop(file, { x, y, width, height }, into) {
  await run('convert', [file, '-crop', `${width}x${height}+${x}+${y}`, '+repage', into]);
  return into;
}

/** How many pixels of two images of the same size differ noticeably. */
async function differingPixels(first, second) {
  const { stderr } = await run('compare', ['-metric', 'AE', '-fuzz', '8%', first, second, 'null:'])
    .catch((failure) => failure);
  return Number(stderr.trim().split(/\s/)[0]);
}

/** Whether a picture of the footer area shows a version beside the product name. */
async function versionShown(footer) {
  return (await differingPixels(footer, references.withoutVersion)) > 50;
}

/** A picture of the window's footer area, as `name` in the desktop's home. */
async function footerOf(windowId, name) {
  const image = await windowImage(windowId, path.join(desktop.home, `${name}.png`));
  return crop(image, footerVersionArea, path.join(desktop.home, `${name}-footer.png`));
}

/**
 * The footer area as the page draws it in the smallest WebKitGTK window, from a copy of the page
 * folder in which a stand-in host answers the version query with `version` (no host when none),
 * once `drawn` holds for it.
 */
async function referenceFooter(version, name, drawn = async () => true) {
  const folder = path.join(desktop.home, `reference-${name}`);
  await fs.cp(pageDir, folder, { recursive: true });
  if (version) {
    await fs.appendFile(path.join(folder, 'tavoro-desktop-native.js'),
      `\nwindow.pennaroHost = { application: { getVersion: async () => ${JSON.stringify(version)} } };\n`);
  }
  const viewer = path.join(desktop.home, 'minimal_viewer');
  await fs.access(viewer).catch(() => run('sh', ['-c',
    `cc -o '${viewer}' bench/minimal_viewer.c $(pkg-config --cflags --libs webkit2gtk-4.1)`], { cwd: root }));
  const child = spawn(viewer, [folder], { env: desktop.env, stdio: 'ignore' });
  try {
    const windowId = await desktop.windowOf(child);
    await desktop.waitForPage(windowId);
    return await waitUntil(async () => {
      const footer = await footerOf(windowId, `reference-${name}`);
      return (await drawn(footer)) && footer;
    }, `the footer of the page with ${version ? 'a' : 'no'} host`);
  } finally {
    child.kill();
    await new Promise((resolve) => child.on('exit', resolve));
  }
}

test('the program opens its window, shows the page and ends when the window is closed', async (t) => {
  // Arguments are not the program's: it behaves the same with them.
  const program = desktop.startProgram(['--unknown', 'argument']);
  const windowId = await desktop.windowOf(program);

  await t.test('the window opens centred at 1200 × 780 with the product name as its title', async () => {
    const frame = await desktop.geometry(windowId);
    assert.equal(frame.width, 1200);
    assert.equal(frame.height, 780);
    const title = await desktop.xprop('-id', windowId, '_NET_WM_NAME');
    assert.match(title, /"Tavoro Pennaro"/);
    // The window manager adds a frame around the contents; the frame as a whole is centred.
    const centreX = frame.x + frame.width / 2;
    const centreY = frame.y + frame.height / 2;
    assert.ok(Math.abs(centreX - 960) <= 8, `centre x ${centreX}`);
    assert.ok(Math.abs(centreY - 540) <= 30, `centre y ${centreY}`);
  });

  await t.test('the window cannot be made smaller than 900 × 600', async () => {
    /** Asks for a size and answers the size the window takes, once it has left its former one. */
    const resize = async (width, height) => {
      const { width: formerWidth, height: formerHeight } = await desktop.geometry(windowId);
      await desktop.tool('xdotool', ['windowsize', '--sync', windowId, String(width), String(height)]).catch(() => {});
      return waitUntil(async () => {
        const frame = await desktop.geometry(windowId);
        return (frame.width !== formerWidth || frame.height !== formerHeight) && [frame.width, frame.height];
      }, `the window to be resized from ${formerWidth} × ${formerHeight}`);
    };
    assert.deepEqual(await resize(500, 300), [900, 600]);
    assert.deepEqual(await resize(1200, 780), [1200, 780]);
  });

  await t.test('the page is served from the program and drawn', async () => {
    await desktop.waitForPage(windowId);
    const stored = await fs.readdir(path.join(desktop.dataFolder, 'databases/indexeddb/v1'));
    assert.deepEqual(stored, ['tavoro_localhost_0'], 'the ledger belongs to the origin tavoro://localhost');

    // The footer must read "Tavoro Pennaro · 1.0.0": the same pixels as the page drawn by a
    // plain web view whose stand-in host answers "1.0.0", and not those of one without a host.
    // The page asks the host for the version once it has loaded, and draws the answer.
    const footer = await waitUntil(async () => {
      const drawn = await footerOf(windowId, 'program');
      return (await versionShown(drawn)) && drawn;
    }, 'a version in the footer');
    assert.ok(await differingPixels(footer, references.withVersion) <= 10, 'the footer shows the version 1.0.0');
  });

  await t.test('closing the window ends the program with status 0', async () => {
    await desktop.closeWindow(windowId);
    const { code, stderr } = await exitOf(program);
    assert.equal(code, 0);
    assert.equal(stderr, '');
  });
});

// The main window: where and how large it opens, how small it can be made, the page it shows, and
// how closing it ends the program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { promisify } from 'node:util';
import fs from 'node:fs/promises';
import path from 'node:path';
import { Desktop, exitOf, pageDir, root, sleep } from './desktop.mjs';

const run = promisify(execFile);
let desktop;
let references;

before(async () => {
  desktop = await Desktop.start();
  // Drawn while no other window is open, so that nothing covers them.
  references = { withVersion: await referenceFooter('1.0.0', 'version'), withoutVersion: await referenceFooter(null, 'none') };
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

/**
 * The footer area as the page draws it in the smallest WebKitGTK window, from a copy of the page
 * folder in which a stand-in host answers the version query with `version` (no host when none).
 */
async function referenceFooter(version, name) {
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
    await sleep(1000);
    const image = await windowImage(windowId, path.join(desktop.home, `reference-${name}.png`));
    return await crop(image, footerVersionArea, path.join(desktop.home, `reference-${name}-footer.png`));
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
    await desktop.tool('xdotool', ['windowsize', '--sync', windowId, '500', '300']).catch(() => {});
    await sleep(500);
    const small = await desktop.geometry(windowId);
    assert.deepEqual([small.width, small.height], [900, 600]);
    await desktop.tool('xdotool', ['windowsize', '--sync', windowId, '1200', '780']);
    await sleep(500);
    const restored = await desktop.geometry(windowId);
    assert.deepEqual([restored.width, restored.height], [1200, 780]);
  });

  await t.test('the page is served from the program and drawn', async () => {
    await desktop.waitForPage(windowId);
    await sleep(1000);
    const shot = await windowImage(windowId, path.join(desktop.home, 'program.png'));
    const stored = await fs.readdir(path.join(desktop.dataFolder, 'databases/indexeddb/v1'));
    assert.deepEqual(stored, ['tavoro_localhost_0'], 'the ledger belongs to the origin tavoro://localhost');

    // The footer must read "Tavoro Pennaro · 1.0.0": the same pixels as the page drawn by a
    // plain web view whose stand-in host answers "1.0.0", and not those of one without a host.
    const footer = await crop(shot, footerVersionArea, path.join(desktop.home, 'program-footer.png'));
    const { withVersion, withoutVersion } = references;
    assert.ok(await differingPixels(withVersion, withoutVersion) > 50, 'the version is visible in the footer');
    assert.ok(await differingPixels(footer, withVersion) <= 10, 'the footer shows the version 1.0.0');
  });

  await t.test('closing the window ends the program with status 0', async () => {
    await desktop.closeWindow(windowId);
    const { code, stderr } = await exitOf(program);
    assert.equal(code, 0);
    assert.equal(stderr, '');
  });
});

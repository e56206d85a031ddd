// Runs the real, unmodified program on a private X server with a window manager, in its own home
// and XDG folders, and works it the way a person does: through the window manager, the mouse, the
// keyboard and what the screen shows.
import { spawn, execFile } from 'node:child_process';
import { promisify } from 'node:util';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { WebDriverSession } from '../page/webdriver-client.mjs';
import { startBrowser, webViewEnvironment } from '../page/webdriver-display.mjs';
import { ScreenReader } from './screen-reader.mjs';

const run = promisify(execFile);
export const root = path.resolve(import.meta.dirname, '../..');
export const programPath = process.env.PROGRAM ?? path.join(root, 'build/src/tavoro-pennaro');
export const pageDir = process.env.PAGE_DIR ?? path.join(root, 'build/web');
// The program's own shell and page for scripted checks of the host's rules (see `shellSession`).
export const testHostPath = process.env.TEST_HOST ?? path.join(root, 'build/tests/testhost/tavoro-pennaro-testhost');
const screenReaderPath = process.env.SCREEN_READER ?? path.join(root, 'build/tests/desktop/tavoro-pennaro-screen-reader');
export const identifier = 'com.riradozero.tavoropennaro';
export const programTitle = 'Tavoro Pennaro';
const windowName = `^${programTitle}$`;

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * How long the program may take to answer a person's input (a click, a key, a close) on the screen:
 * a form or dialog opened or closed, a view drawn, a window shown or gone, the program ended. Beside
 * the page tests on a busy, slow pair of cores the program waits in the run queue most of the time,
 * and an answer that takes half a second alone can take over twenty. Under twice that load, most
 * answers came within 21 s, and the about dialog, the first a started page gives, within 3 to 43 s.
 */
const answerTimeout = 60000;
/**
 * How long the program may take to start: its window mapped and the page drawn. Starting costs
 * far more work than answering an input: its web process runs about four seconds to draw the first
 * page. Beside the page tests on a busy pair of cores it waits ten to twenty times that long in the
 * run queue, and the page came 19 to 50 s after the window, once over a minute.
 */
export const startTimeout = 120000;

/** Polls `probe` until it gives a truthy value, and returns it. */
export async function waitUntil(probe, what, timeout = answerTimeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

export class Desktop {
  /** A fresh X server with openbox, and a fresh home with its own XDG folders. */
  static async start() {
    const desktop = new Desktop();
    desktop.home = await fs.mkdtemp(path.join(os.tmpdir(), 'pennaro-desktop-'));
    // No key repeat (-r): xdotool presses and releases each key, and on a busy machine it may be
    // kept waiting between the two for longer than the repeat delay, which would type a key twice
    // (a second Alt+F4, a doubled letter). No reset (-noreset): until openbox has connected, the
    // readiness checks below are the display's only clients, and an X server that resets as its
    // last client leaves drops a client that is connecting at that moment, openbox among them.
    desktop.xserver = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp', '-r', '-noreset'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    const number = await new Promise((resolve, reject) => {
      let text = '';
      desktop.xserver.stdio[3].on('data', (chunk) => {
        text += chunk;
        if (text.includes('\n')) resolve(text.trim());
      });
      desktop.xserver.on('exit', () => reject(new Error('Xvfb did not start')));
    });
    desktop.env = desktop.environment(`:${number}`);
    desktop.screen = new ScreenReader(screenReaderPath, desktop.env);
    for (const folder of ['data', 'config', 'cache', 'runtime']) {
      await fs.mkdir(path.join(desktop.home, folder), { recursive: true, mode: 0o700 });
    }
    try {
      await desktop.startWindowManager();
    } catch (error) {
      // The caller never gets this desktop to stop: a live X server would keep the test running.
      await desktop.stop();
      throw error;
    }
    return desktop;
  }

  /**
   * Starts openbox and waits until it has finished starting: it names itself the window manager
   * before it is ready to manage a window, and a window mapped in between is never shown. openbox
   * runs its start-up command once it is ready. A busy two-core machine may take many seconds; an
   * openbox that ends before that fails the start at once, with what it printed.
   */
  async startWindowManager() {
    const config = path.join(this.home, 'openbox.xml');
    const ready = path.join(this.home, 'window-manager-ready');
    await fs.writeFile(config, await windowManagerConfig());
    this.windowManager = spawn('openbox', ['--config-file', config, '--startup', `touch '${ready}'`],
      { env: this.env, stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    let ended = null;
    for (const stream of [this.windowManager.stdout, this.windowManager.stderr]) stream.on('data', (chunk) => { output += chunk; });
    this.windowManager.on('close', (code, signal) => { ended = signal ?? `status ${code}`; });
    await waitUntil(async () => {
      if (ended) throw new Error(`the window manager ended (${ended}) before it was ready: ${output.trim() || 'it printed nothing'}`);
      return fs.access(ready).then(() => true, () => false);
    }, 'the window manager', startTimeout);
  }

  environment(display) {
    return {
      PATH: process.env.PATH,
      DISPLAY: display,
      HOME: this.home,
      XDG_DATA_HOME: path.join(this.home, 'data'),
      XDG_CONFIG_HOME: path.join(this.home, 'config'),
      XDG_CACHE_HOME: path.join(this.home, 'cache'),
      XDG_RUNTIME_DIR: path.join(this.home, 'runtime'),
      XDG_DATA_DIRS: '/usr/local/share:/usr/share',
      GSETTINGS_BACKEND: 'memory',
      NO_AT_BRIDGE: '1',
      LANG: 'C.UTF-8',
      ...webViewEnvironment,
    };
  }

  /** The folder where the program keeps the web view's data, the stored ledger among it. */
  get dataFolder() {
    return path.join(this.home, 'data', identifier);
  }

  async tool(command, args) {
    const { stdout } = await run(command, args, { env: this.env });
    return stdout;
  }

  xprop(...args) {
    return this.tool('xprop', args).catch(() => '');
  }

  /**
   * Starts the program (or `program`, e.g. the test host) in the working folder `cwd`. Returns the
   * child with `exited`, a promise of { code, stderr }.
   */
  startProgram(args = [], { program = programPath, cwd } = {}) {
    const child = spawn(program, args, { env: this.env, cwd, stdio: ['ignore', 'pipe', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (chunk) => { stderr += chunk; });
    child.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal, stderr })));
    return child;
  }

  /**
   * The program's visible main window, by the process that owns it. Mapping it is the first part
   * of the start-up that `waitForPage` gives a minute on a busy machine.
   */
  windowOf(child) {
    return this.windowNamed(child, windowName, startTimeout);
  }

  /** Waits for a visible window of the process whose title matches the pattern `name`. */
  async windowNamed(child, name, timeout = answerTimeout) {
    const found = await waitUntil(() => this.tool('xdotool',
      ['search', '--all', '--onlyvisible', '--pid', String(child.pid), '--name', name]).catch(() => ''), `the window ${name}`, timeout);
    return found.trim().split('\n')[0];
  }

  /** The visible windows of the process, with their titles (empty for a window without one). */
  async windowsOf(child) {
    const ids = await this.tool('xdotool', ['search', '--onlyvisible', '--pid', String(child.pid)]).catch(() => '');
    const windows = [];
    for (const id of ids.trim().split('\n').filter(Boolean)) {
      const title = await this.tool('xdotool', ['getwindowname', id]).catch(() => null);
      if (title !== null) windows.push({ id, title: title.replace(/\n$/, '') });
    }
    return windows;
  }

  /**
   * The program's dialog for a question of the page (a confirm box, the leave-page question): a
   * second visible window of the process, titled with the program's name like its main window.
   */
  async questionOf(child, mainWindowId, timeout = answerTimeout) {
    const question = await waitUntil(async () => (await this.windowsOf(child))
      .find(({ id, title }) => id !== mainWindowId && title === programTitle), 'the question dialog', timeout);
    return question.id;
  }

  /** Waits until the window of the process is no longer shown. */
  async windowGone(child, windowId, timeout = answerTimeout) {
    await waitUntil(async () => !(await this.windowsOf(child)).some(({ id }) => id === windowId),
      `the window ${windowId} to go`, timeout);
  }

  /** How many pixels of the window's contents have the colour [red, green, blue]. */
  async pixelsOfColour(windowId, [red, green, blue]) {
    const { bytes } = await this.windowPicture(windowId);
    let count = 0;
    for (let at = 0; at < bytes.length; at += 3) {
      if (bytes[at] === red && bytes[at + 1] === green && bytes[at + 2] === blue) count += 1;
    }
    return count;
  }

  /** A picture of the window's contents as drawn on the screen, or of the part `area` of them. */
  async windowPicture(windowId, area) {
    const { x, y, width, height } = await this.geometry(windowId);
    const part = area ?? { x: 0, y: 0, width, height };
    return this.screen.read(x + part.x, y + part.y, part.width, part.height);
  }

  /** Position and size of a window's contents on the screen. */
  async geometry(windowId) {
    const text = await this.tool('xwininfo', ['-id', windowId]);
    const number = (label) => Number(text.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
    return { x: number('Absolute upper-left X'), y: number('Absolute upper-left Y'),
      width: number('Width'), height: number('Height') };
  }

  async screenshot(file) {
    await this.tool('import', ['-window', 'root', file]);
    return file;
  }

  /** The colour of one screen point, as [red, green, blue]. */
  async pixel(x, y) {
    return (await this.screen.read(x, y, 1, 1)).colourAt(0, 0);
  }

  /** The colour at a point of a window's contents. */
  async windowPixel(windowId, x, y) {
    const { x: left, y: top } = await this.geometry(windowId);
    return this.pixel(left + x, top + y);
  }

  /**
   * Waits until the page has started: the side bar is drawn dark from the style sheet alone, long
   * before start-up has read the ledger; only the first render marks the open view (the overview)
   * with its light left edge. A busy machine may take a while. Both points are judged in one look:
   * until the program draws its window, the screen there still shows what lay beneath it, and two
   * looks a moment apart can each catch one of the two points in the wrong state.
   */
  async waitForPage(windowId) {
    const sideBar = { x: 0, y: 115, width: 21, height: 546 };
    await waitUntil(async () => {
      const picture = await this.windowPicture(windowId, sideBar);
      return isDark(picture.colourAt(20, 545)) && !isDark(picture.colourAt(1, 0));
    }, 'the page to be drawn', startTimeout);
  }

  /**
   * What the footer's status line of the English page says, told by where its text ends, in the
   * window as drawn at 1200 × 780: "saving" ("Saving…"), "saved" ("Data saved"), "loading"
   * ("Loading data…") or "failed" (the failure line, which runs on far to the right); "" when the
   * line is blank.
   */
  async statusOf(windowId) {
    const line = await this.windowPicture(windowId, statusLine);
    const textEnd = lastInkColumn(line);
    if (textEnd < 0) return '';
    const end = statusLine.x + textEnd + 1;
    return statusEnds.find(([, before]) => end < before)?.[0] ?? 'failed';
  }

  async click(windowId, x, y) {
    await this.tool('xdotool', ['mousemove', '--window', windowId, String(x), String(y), 'click', '1']);
  }

  async type(windowId, text) {
    await this.focus(windowId);
    await this.tool('xdotool', ['type', '--delay', '10', text]);
  }

  /** Presses each of `keys` in turn, in the window raised first. */
  async key(windowId, ...keys) {
    await this.focus(windowId);
    await this.tool('xdotool', ['key', '--clearmodifiers', ...keys]);
  }

  /**
   * Raises the window and waits until it holds the keyboard focus, which may come after the window
   * manager has marked it active. Keys then go as a person's do, through the X server's test
   * extension to the focused window, and the window manager sees its own keys among them first.
   * (Keys that xdotool sends to a window without the focus go as synthetic events, which the window
   * manager never sees.)
   */
  async focus(windowId) {
    await this.tool('xdotool', ['windowactivate', '--sync', windowId]);
    await waitUntil(async () => (await this.tool('xdotool', ['getwindowfocus']).catch(() => '')).trim() === windowId,
      `the keyboard focus in the window ${windowId}`);
  }

  /** Asks the window manager to close the window, as its close button or Alt+F4 does. */
  async closeWindow(windowId) {
    await this.key(windowId, 'alt+F4');
  }

  /**
   * Makes a stand-in the default browser of this desktop, for web addresses and for the page's
   * blob: addresses alike: it writes each address it is given to a file, one a line. Returns a
   * function that reads that file ('' while nothing was opened).
   */
  async installStandInBrowser() {
    const opened = path.join(this.home, 'opened.txt');
    const browser = path.join(this.home, 'stand-in-browser');
    await fs.writeFile(browser, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`, { mode: 0o755 });
    const schemes = ['http', 'https', 'blob'].map((scheme) => `x-scheme-handler/${scheme}`);
    const applications = path.join(this.env.XDG_DATA_HOME, 'applications');
    await fs.mkdir(applications, { recursive: true });
    await fs.writeFile(path.join(applications, 'stand-in-browser.desktop'), [
      '[Desktop Entry]', 'Type=Application', 'Name=Stand-in browser', `Exec=${browser} %u`,
      `MimeType=${schemes.join(';')};`, '',
    ].join('\n'));
    for (const type of schemes) {
      await this.tool('xdg-mime', ['default', 'stand-in-browser.desktop', type]);
    }
    return () => fs.readFile(opened, 'utf8').catch(() => '');
  }

  /**
   * A WebDriver session on the program's own shell, host object and URL opener included, on this
   * desktop: the test host with --host-object, which differs from the program only in letting
   * WebDriver run scripts in it. For checks that need a script in the window, such as pages that
   * try to reach the host. `close()` ends the session, the driver and the test host.
   */
  async shellSession() {
    const browser = await startBrowser({ env: this.env }, path.resolve(testHostPath), ['--host-object']);
    const session = await WebDriverSession.start(browser.url, {}).catch(async (error) => {
      await browser.stop();
      throw error;
    });
    session.close = async () => {
      await session.delete().catch(() => {});
      await browser.stop();
    };
    return session;
  }

  async stop() {
    this.screen?.stop();
    this.windowManager?.kill();
    this.xserver?.kill();
    // KEEP_DESKTOP_FILES=1 keeps the home folder, screenshots included, for a look after a failure.
    if (!process.env.KEEP_DESKTOP_FILES) await fs.rm(this.home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

// The footer's status line, and where each of its English texts ends (x in the window).
const statusLine = { x: 200, y: 758, width: 240, height: 21 };
const statusEnds = [['saving', 258], ['saved', 276], ['loading', 295]];

/**
 * The last column of a picture that holds a pixel of another colour than its top left corner, the
 * background: one whose channels differ from it by more than 30% of the full range, taken as their
 * root mean square. -1 when there is none.
 */
function lastInkColumn(picture) {
  const background = picture.colourAt(0, 0);
  const far = (colour) => Math.hypot(...colour.map((channel, index) => channel - background[index])) / Math.sqrt(3) > 0.3 * 255;
  for (let x = picture.width - 1; x >= 0; x -= 1) {
    for (let y = 0; y < picture.height; y += 1) {
      if (far(picture.colourAt(x, y))) return x;
    }
  }
  return -1;
}

/**
 * openbox's default configuration with two changes for a desktop driven by tests:
 * - It keeps its key grabs when the keyboard map changes. The first key that xdotool presses on a
 *   new X server switches the keyboard that the server names as the source of keys, which openbox
 *   takes for a new map: by default it then drops every key grab and takes them back one by one, and
 *   a key pressed meanwhile (the F4 of a first Alt+F4) goes to the focused window as an ordinary key
 *   instead of to the window manager.
 * - A window minimised or restored goes at once, without the animation that moves its frame across
 *   the screen for a moment after it has been made active.
 */
async function windowManagerConfig() {
  const defaults = await fs.readFile('/etc/xdg/openbox/rc.xml', 'utf8');
  const changes = [
    ['<keyboard>', '<keyboard>\n  <rebindOnMappingNotify>no</rebindOnMappingNotify>'],
    ['<animateIconify>yes</animateIconify>', '<animateIconify>no</animateIconify>'],
  ];
  return changes.reduce((config, [from, to]) => {
    if (!config.includes(from)) throw new Error(`openbox's default configuration has no ${from}`);
    return config.replace(from, to);
  }, defaults);
}

export function isDark([red, green, blue]) {
  return red + green + blue < 3 * 90;
}

/** Waits for a program's end and fails when it takes longer than `timeout`. */
export async function exitOf(child, timeout = answerTimeout) {
  return Promise.race([child.exited, sleep(timeout).then(() => ({ code: 'still running' }))]);
}

// The private X server that one test file shares among its page sessions, and for each session
// the test host with a WebKitWebDriver of its own. WebKitGTK needs a display, so each test file gets
// its own Xvfb and its own home and XDG folders (nothing of the user's is read or written).
//
// The harness starts each test host itself and its driver connects to it (--target). A driver that
// starts the host tells it a loopback port that the driver found free a moment before; on a busy
// machine another program can be given that port before the host has started far enough to listen
// on it, and the new-session request then stays unanswered. The test host instead holds a port of
// its own from its start (--serve-automation), and each driver listens on a port that the system
// picks for it when it binds.
import { spawn } from 'node:child_process';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { driverReady } from './webdriver-client.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The test hosts are the display's only clients, and one quits as the next one connects. By
// default an X server resets when its last client leaves and drops a client still connecting at
// that moment ("cannot open the display"): on a busy machine that happens between two sessions.
// -noreset keeps the display as it is instead.
function startXServer() {
  const xserver = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp', '-noreset'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let text = '';
    xserver.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (!text.includes('\n')) return;
      xserver.stdio[3].destroy();
      resolve({ xserver, display: `:${text.trim()}` });
    });
    xserver.on('error', reject);
    xserver.on('exit', () => reject(new Error('Xvfb ended before it gave its display number')));
  });
}

// How long a test host or a driver may take to start: on a busy two-core machine, with the other
// test files starting their browsers at the same moment, many seconds.
const startBound = 60000;

/** The port on which process `pid` listens on 127.0.0.1, or null while it listens on none. */
async function loopbackPort(pid) {
  const sockets = new Set();
  for (const fd of await fs.readdir(`/proc/${pid}/fd`).catch(() => [])) {
    const inode = /^socket:\[(\d+)\]$/.exec(await fs.readlink(`/proc/${pid}/fd/${fd}`).catch(() => ''))?.[1];
    if (inode) sockets.add(inode);
  }
  // A line of /proc/net/tcp: slot, local address as "0100007F:<port>" in hexadecimal, remote
  // address, state ("0A" is listening), queues, timer, retransmits, uid, timeout, inode.
  for (const line of (await fs.readFile('/proc/net/tcp', 'utf8')).split('\n').slice(1)) {
    const [, local, , state, , , , , , inode] = line.trim().split(/\s+/);
    if (state === '0A' && sockets.has(inode) && local.startsWith('0100007F:')) return parseInt(local.slice(9), 16);
  }
  return null;
}

/** The first line that `child` writes to its standard output; fails when it ends first or after `timeout` ms. */
function firstLine(child, name, timeout) {
  return new Promise((resolve, reject) => {
    const lines = readline.createInterface({ input: child.stdout });
    const settle = (outcome) => {
      clearTimeout(timer);
      child.off('exit', ended);
      lines.close();
      // The rest of its output is read and dropped, without keeping the test process alive.
      child.stdout.resume();
      child.stdout.unref();
      outcome();
    };
    const ended = (code, signal) => settle(() => reject(new Error(`${name} ended (${signal ?? code}) before it wrote its address`)));
    const timer = setTimeout(() => settle(() => reject(new Error(`${name} wrote no address within ${timeout} ms`))), timeout);
    lines.once('line', (line) => settle(() => resolve(line)));
    child.once('exit', ended);
  });
}

/**
 * Lets the test process end without waiting for `child`, and ends the child should the test process
 * end without its after-hooks (a time-out). Returns `stop()`, which ends the child and waits for it.
 */
function owned(child) {
  const end = () => child.kill();
  child.unref();
  process.once('exit', end);
  return async () => {
    process.off('exit', end);
    if (child.exitCode !== null || child.signalCode !== null) return;
    const ended = new Promise((resolve) => child.once('exit', resolve));
    // Referenced again, so that the test process waits for it to end instead of leaving it behind.
    child.ref();
    child.kill();
    await ended;
  };
}

async function makeHome() {
  const home = await fs.mkdtemp(path.join(os.tmpdir(), 'pennaro-webkit-'));
  const folders = { XDG_DATA_HOME: 'data', XDG_CONFIG_HOME: 'config', XDG_CACHE_HOME: 'cache', XDG_RUNTIME_DIR: 'runtime' };
  for (const [name, folder] of Object.entries(folders)) {
    folders[name] = path.join(home, folder);
    await fs.mkdir(folders[name], { recursive: true, mode: 0o700 });
  }
  return { home, folders };
}

/**
 * What a web view on a private display needs in its environment. The display has no GPU, so
 * WebKit's GPU painting threads would draw through Mesa's software GL, which now and then crashed
 * the web process on one of them (a segmentation fault in swrast_dri.so): the page was gone, and
 * WebDriver answered every command after it with "unknown error". Skia paints on the CPU instead.
 */
export const webViewEnvironment = { WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1' };

/** Starts Xvfb with a home folder of its own; `stop()` ends it and removes the folder. */
export async function startDisplay() {
  const { home, folders } = await makeHome();
  const { xserver, display } = await startXServer();
  const env = {
    PATH: process.env.PATH, LANG: 'C.UTF-8', HOME: home, ...folders, XDG_DATA_DIRS: '/usr/local/share:/usr/share',
    DISPLAY: display, GSETTINGS_BACKEND: 'memory', NO_AT_BRIDGE: '1', MESA_SHADER_CACHE_DISABLE: 'true',
    ...webViewEnvironment,
  };
  const stopXServer = owned(xserver);
  const stop = async () => {
    await stopXServer();
    await fs.rm(home, { recursive: true, force: true });
  };
  return { home, env, stop };
}

/**
 * Starts the test host `binary` with `args` on `display` and a WebKitWebDriver connected to it.
 * Resolves with the driver's address `url` and `stop()`, which ends both.
 */
export async function startBrowser(display, binary, args) {
  const host = spawn(binary, ['--serve-automation', ...args], { env: display.env, stdio: ['ignore', 'pipe', 'inherit'] });
  const stopHost = owned(host);
  try {
    const driver = await startDriver(display, await firstLine(host, 'the test host', startBound));
    const stop = async () => {
      await driver.stop();
      await stopHost();
    };
    return { url: driver.url, stop };
  } catch (error) {
    await stopHost();
    throw error;
  }
}

/** Starts a WebKitWebDriver that drives the browser at `target` ("127.0.0.1:<port>"); resolves with `url` and `stop()`. */
async function startDriver(display, target) {
  const program = process.env.WEBKIT_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';
  const driver = spawn(program, ['--port=0', `--target=${target}`], { env: display.env, stdio: ['ignore', 'ignore', 'inherit'] });
  const stop = owned(driver);
  const end = Date.now() + startBound;
  while (driver.exitCode === null && Date.now() < end) {
    const port = await loopbackPort(driver.pid);
    const url = port && `http://127.0.0.1:${port}`;
    if (url && (await driverReady(url))) return { url, stop };
    await sleep(50);
  }
  await stop();
  throw new Error(`${program} did not start`);
}

// The private X server and the WebKitWebDriver process that one test file shares among its page
// sessions. WebKitGTK needs a display, so each test file gets its own Xvfb, its own home and XDG
// folders (nothing of the user's is read or written), and a driver on a free loopback port.
import { spawn } from 'node:child_process';
import fs from 'node:fs/promises';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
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

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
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

/** Starts Xvfb and WebKitWebDriver; `stop()` ends both and removes the home folder. */
export async function startDriver() {
  const { home, folders } = await makeHome();
  const { xserver, display } = await startXServer();
  const port = await freePort();
  const env = {
    PATH: process.env.PATH, LANG: 'C.UTF-8', HOME: home, ...folders, XDG_DATA_DIRS: '/usr/local/share:/usr/share',
    DISPLAY: display, GSETTINGS_BACKEND: 'memory', NO_AT_BRIDGE: '1', MESA_SHADER_CACHE_DISABLE: 'true',
  };
  const driverProgram = process.env.WEBKIT_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';
  const driver = spawn(driverProgram, [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'inherit'] });
  const url = `http://127.0.0.1:${port}`;
  // Should the test process end without its after-hooks (a time-out), the X server and the driver,
  // with the test hosts it started, end with it.
  const endChildren = () => [driver, xserver].forEach((child) => child.kill());
  // Neither keeps the test process alive: the after-hook or the exit ends them.
  driver.unref();
  xserver.unref();
  process.once('exit', endChildren);
  const stop = async () => {
    process.off('exit', endChildren);
    const running = [driver, xserver].filter((child) => child.exitCode === null && child.signalCode === null);
    const ended = running.map((child) => new Promise((resolve) => child.once('exit', resolve)));
    // Referenced again, so that the test process waits for both to end instead of leaving them behind.
    for (const child of running) {
      child.ref();
      child.kill();
    }
    await Promise.all(ended);
    await fs.rm(home, { recursive: true, force: true });
  };
  for (const end = Date.now() + 10000; !(await driverReady(url));) {
    if (Date.now() > end || driver.exitCode !== null) {
      await stop();
      throw new Error(`${driverProgram} did not start`);
    }
    await sleep(50);
  }
  return { url, home, stop };
}

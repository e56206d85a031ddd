// The Chromium backend of the page harness: Debian's headless Chromium through playwright-core.
// The built page folder (PAGE_DIR, default build/web) is served on loopback; each test file gets
// its own browser, and each session a fresh context with its own storage.
import { after } from 'node:test';
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { chromium } from 'playwright-core';

const pageDir = path.resolve(process.env.PAGE_DIR ?? 'build/web');

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
};

let server;
let origin;
let browser;

async function startServer() {
  server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(pageDir, name);
    if (!file.startsWith(pageDir + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await fs.readFile(file);
      response.writeHead(200, { 'content-type': contentTypes[path.extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
}

async function startBrowser() {
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    headless: true,
  });
}

after(async () => {
  await browser?.close();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
});

/** Opens the page in a fresh profile; the options are harness.mjs's. */
export async function openPage(options = {}) {
  if (!server) await startServer();
  if (!browser) await startBrowser();
  const context = await browser.newContext({
    locale: options.language ?? 'en-US',
    timezoneId: options.timezone ?? 'UTC',
    colorScheme: options.colorScheme ?? 'light',
    viewport: options.viewport ?? { width: 1200, height: 780 },
    acceptDownloads: true,
  });
  return openIn(context, options);
}

/** Opens a second page in the context of `first`: both share one storage. Closing it closes only the page. */
export async function openSibling(first, options = {}) {
  const session = await openIn(first.context, options);
  session.close = () => session.page.close();
  return session;
}

async function openIn(context, options) {
  const page = await context.newPage();
  const session = new ChromiumSession(context, page);
  if (options.init) await page.addInitScript(options.init, options.initArg);
  for (const [name, delay] of Object.entries(options.slowDocuments ?? {})) {
    await page.route(`${origin}/${name}`, async (route) => {
      await new Promise((resolve) => setTimeout(resolve, delay));
      await route.continue();
    });
  }
  await page.goto(`${origin}/${options.path ?? 'index.html'}`);
  return session;
}

class ChromiumSession {
  constructor(context, page) {
    this.context = context;
    this.page = page;
    /** Uncaught errors and console errors of the page, as text, in the order they happened. */
    this.errors = [];
    /** The texts of the confirm boxes and leave-page questions the page asked. */
    this.questions = [];
    this.confirmAnswers = [true];
    page.on('pageerror', (error) => this.errors.push(String(error.message)));
    page.on('console', (message) => message.type() === 'error' && this.errors.push(message.text()));
    page.on('dialog', async (dialog) => {
      this.questions.push(dialog.message());
      await (this.nextAnswer() ? dialog.accept() : dialog.dismiss());
    });
  }

  /** Runs `fn(arg)` in the page and returns its (awaited) result. */
  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  /**
   * Waits until `fn(arg)` gives a truthy value in the page, and returns it. On a busy pair of cores
   * a first render that takes a moment alone took over eight seconds, and once over ten.
   */
  async waitFor(fn, arg, timeout = 30000) {
    const handle = await this.page.waitForFunction(fn, arg, { timeout });
    return handle.jsonValue();
  }

  click(selector) {
    return this.page.click(selector);
  }

  fill(selector, text) {
    return this.page.fill(selector, text);
  }

  /** Chooses the option of value `value` in the select `selector`, as picking it from the list does. */
  async choose(selector, value) {
    await this.page.selectOption(selector, value);
  }

  /** Presses a key or chord on the focused element, e.g. "Escape" or "Control+n". */
  press(key) {
    return this.page.keyboard.press(key);
  }

  /**
   * How the next confirm boxes are answered: true for OK, false for Cancel. Several answers are
   * given in turn to the next questions; the last one stays for every question after them.
   */
  answerConfirm(...answers) {
    this.confirmAnswers = answers;
  }

  nextAnswer() {
    return this.confirmAnswers.length > 1 ? this.confirmAnswers.shift() : this.confirmAnswers[0];
  }

  async reload() {
    await this.page.reload();
  }

  async emulateColorScheme(colorScheme) {
    await this.page.emulateMedia({ colorScheme });
  }

  /** Lays the page out for 'print' or back for 'screen', as the style sheet's media rules see it. */
  async emulateMedia(media) {
    await this.page.emulateMedia({ media });
  }

  async setViewport(width, height) {
    await this.page.setViewportSize({ width, height });
  }

  chooseFiles(selector, files) {
    return this.page.setInputFiles(selector, files);
  }

  /** Runs `trigger` and returns the download it causes (within `timeout` ms), with its suggested name and text. */
  async download(trigger, timeout = 30000) {
    const [download] = await Promise.all([this.page.waitForEvent('download', { timeout }), trigger()]);
    const file = await download.path();
    return { name: download.suggestedFilename(), text: await fs.readFile(file, 'utf8') };
  }

  screenshot(file) {
    return this.page.screenshot({ path: file });
  }

  close() {
    return this.context.close();
  }
}

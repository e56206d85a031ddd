// The WebKitGTK backend of the page harness: each session is the test host (the real shell, the
// real embedded page documents, the page origin tavoro://localhost) driven by a WebKitWebDriver.
// What WebDriver has no command for, the test host does from its test-only arguments: the web
// view's languages, time zone, colour scheme, data and download folders, the init script, and a
// document-start script that keeps the page's errors in the page global `testHostPageErrors`.
import { after } from 'node:test';
import fs from 'node:fs/promises';
import path from 'node:path';
import { WebDriverSession } from './webdriver-client.mjs';
import { startBrowser, startDisplay } from './webdriver-display.mjs';
import { encodeValue, decodeValue } from './webdriver-values.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const testHost = path.resolve(process.env.TEST_HOST ?? path.join(root, 'build/tests/testhost/tavoro-pennaro-testhost'));
const pageOrigin = 'tavoro://localhost';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let display;
after(() => display?.stop());

/** Opens the page in a fresh test host with its own storage; the options are harness.mjs's. */
export async function openPage(options = {}) {
  if (options.slowDocuments) throw new Error('slowDocuments: the test host answers every document at once');
  display ??= await startDisplay();
  return startSession(options);
}

/**
 * Opens the page in a second test host on the storage of `first`, as a second instance of the
 * program shares the first one's ledger.
 */
export function openSibling(first, options = {}) {
  return startSession(options, first.dataFolder);
}

async function startSession(options, dataFolder) {
  const folder = await fs.mkdtemp(path.join(display.home, 'session-'));
  const downloads = path.join(folder, 'downloads');
  await fs.mkdir(downloads);
  const data = dataFolder ?? path.join(folder, 'data');
  const args = [`--language=${options.language ?? 'en-US'}`, `--timezone=${options.timezone ?? 'UTC'}`,
    `--color-scheme=${options.colorScheme ?? 'light'}`, `--data-folder=${data}`,
    `--download-folder=${downloads}`];
  if (options.init) {
    // As Chromium's init scripts: the function's source called with its argument as JSON.
    const initScript = path.join(folder, 'init.js');
    await fs.writeFile(initScript, `(${options.init})(${JSON.stringify(options.initArg)});`);
    args.push(`--init-script=${initScript}`);
  }
  const browser = await startBrowser(display, testHost, args);
  const webdriver = await WebDriverSession.start(browser.url, {
    // Confirm boxes are answered by the session itself, as the test asked (answerConfirm).
    unhandledPromptBehavior: 'ignore',
    // A script that waits for the page to paint twice took from 2 to 49 s beside the other page
    // tests on a busy pair of cores (the first paints of a session the slowest), and once over 50 s.
    // It stays below the two minutes that the client waits for an answer, so that a script that
    // never ends is reported as such.
    timeouts: { script: 100000 },
  }).catch(async (error) => {
    await browser.stop();
    throw error;
  });
  const session = new WebKitSession(webdriver, browser, folder, downloads);
  session.dataFolder = data;
  const viewport = options.viewport ?? { width: 1200, height: 780 };
  await session.setViewport(viewport.width, viewport.height);
  await session.load(`${pageOrigin}/${options.path ?? 'index.html'}`);
  return session;
}

/** Chord names as the tests write them ("Control+Shift+F") to WebDriver's key codes. */
const keyCodes = {
  Control: '\uE009', Shift: '\uE008', Alt: '\uE00A', Meta: '\uE03D', Escape: '\uE00C', Enter: '\uE007',
  Tab: '\uE004', Backspace: '\uE003', Delete: '\uE017', Insert: '\uE016', Home: '\uE011', End: '\uE010',
  PageUp: '\uE00E', PageDown: '\uE00F', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', Space: ' ',
  ...Object.fromEntries(Array.from({ length: 12 }, (_, i) => [`F${i + 1}`, String.fromCharCode(0xE031 + i)])),
};

function keyCode(name) {
  if (keyCodes[name]) return keyCodes[name];
  if ([...name].length === 1) return name;
  throw new Error(`unknown key name: ${name}`);
}

/** "Control+Shift+F" to ["Control", "Shift", "F"]; a trailing "+" is the plus key itself. */
function chordKeys(chord) {
  const keys = chord.split('+');
  if (chord.endsWith('+')) keys.splice(-2, 2, '+');
  return keys;
}

/**
 * The function body that runs `source(arg)` in the page and answers with the result and the page's
 * errors. The answer is also kept in the page (`testHostEvaluation`): WebKit ends a script that a
 * confirm box interrupts with no result, and the result is then fetched once the box is answered.
 */
function evaluationScript(source) {
  return `
    const encodeValue = ${encodeValue};
    const decodeValue = ${decodeValue};
    const errors = () => (window.testHostPageErrors ?? []).splice(0);
    const run = (${source});
    const args = arguments[0] === null ? [] : [decodeValue(JSON.parse(arguments[0]))];
    const answer = Promise.resolve().then(() => run(...args)).then(
      (value) => ({ value: JSON.stringify(encodeValue(value)), errors: errors() }),
      (error) => ({ thrown: error instanceof Error ? error.name + ': ' + error.message : String(error), errors: errors() }));
    Object.defineProperty(window, 'testHostEvaluation', { value: answer, configurable: true, writable: true });
    return answer;`;
}

/** Input types that take their value from a picker or by segments rather than by typed text. */
const pickedTypes = ['date', 'month', 'week', 'time', 'datetime-local', 'color', 'range'];

class WebKitSession {
  constructor(webdriver, browser, folder, downloads) {
    this.webdriver = webdriver;
    this.browser = browser;
    this.folder = folder;
    this.downloads = downloads;
    /** Uncaught errors and console errors of the page, as text, in the order they happened. */
    this.errors = [];
    /** The texts of the confirm boxes and leave-page questions the page asked. */
    this.questions = [];
    this.confirmAnswers = [true];
  }

  /** Runs `fn(arg)` in the page and returns its (awaited) result. */
  async evaluate(fn, arg) {
    const encoded = arg === undefined ? null : JSON.stringify(encodeValue(arg));
    let outcome = await this.answeringQuestions(() => this.webdriver.execute(evaluationScript(String(fn)), [encoded]));
    // Each question in turn interrupts the script that waits for the answer, so ask again until it ends.
    while (outcome === null) {
      await this.answerQuestions();
      outcome = await this.answeringQuestions(() => this.webdriver.execute('return window.testHostEvaluation'));
    }
    this.errors.push(...outcome.errors);
    if ('thrown' in outcome) throw new Error(`evaluate: ${outcome.thrown}`);
    return decodeValue(JSON.parse(outcome.value));
  }

  /**
   * Waits until `fn(arg)` gives a truthy value in the page, and returns it. On a busy pair of cores
   * a first render that takes a moment alone took over eight seconds, and once over ten.
   */
  async waitFor(fn, arg, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, arg);
      if (value) return value;
      if (Date.now() > end) throw new Error(`waitFor: timed out after ${timeout} ms waiting for ${fn}`);
      await sleep(20);
    }
  }

  async click(selector) {
    const element = await this.element(selector);
    await this.untilInteractable(() => this.answeringQuestions(() => this.webdriver.click(element)));
    await this.settle();
  }

  async fill(selector, text) {
    const element = await this.element(selector);
    // Typing into a date or colour field goes by its segments in the locale's order, or by its
    // picker; like Chromium's harness, such a field gets its value set with the events of an edit.
    const picked = await this.webdriver.execute(`const [selector, value, types] = arguments;
      const field = document.querySelector(selector);
      if (!types.includes(field.type)) return false;
      field.focus();
      field.value = value;
      field.dispatchEvent(new Event('input', { bubbles: true }));
      field.dispatchEvent(new Event('change', { bubbles: true }));
      return true;`, [selector, text, pickedTypes]);
    if (picked) {
      await this.settle();
      return;
    }
    await this.untilInteractable(() => this.webdriver.clear(element));
    if (text !== '') await this.webdriver.sendKeys(element, text);
    await this.settle();
  }

  /** Chooses the option of value `value` in the select `selector`: WebDriver clicks the option itself. */
  async choose(selector, value) {
    const option = await this.element(`${selector} option[value="${value}"]`);
    await this.untilInteractable(() => this.answeringQuestions(() => this.webdriver.click(option)));
    await this.settle();
  }

  /** Presses a key or chord on the focused element, e.g. "Escape" or "Control+n". */
  async press(chord) {
    const codes = chordKeys(chord).map(keyCode);
    const actions = [
      ...codes.map((value) => ({ type: 'keyDown', value })),
      ...codes.reverse().map((value) => ({ type: 'keyUp', value })),
    ];
    await this.answeringQuestions(() => this.webdriver.performKeys(actions));
    await this.settle();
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

  /**
   * Reloads as the browser's own reload does. WebDriver's navigation commands never run the page's
   * leave-page question, so on this engine a reload asks nothing.
   */
  async reload() {
    await this.collectErrors();
    await this.webdriver.refresh();
    await this.settle();
  }

  // The colour scheme of WebKitGTK follows the GTK settings of the test host, which the test host
  // sets once at start from `colorScheme`; WebDriver has no command to change it later.
  async emulateColorScheme() {
    throw new Error('WebKitGTK: the colour scheme is chosen when the page opens, not later');
  }

  async setViewport(width, height) {
    await this.webdriver.setWindowSize(width, height);
  }

  /**
   * Puts files into a file input: paths, or { name, mimeType, buffer } records written to files
   * first. WebDriver takes absolute paths, one a line.
   */
  async chooseFiles(selector, files) {
    const paths = [];
    for (const file of [files].flat()) {
      if (typeof file === 'string') {
        paths.push(path.resolve(file));
        continue;
      }
      const folder = await fs.mkdtemp(path.join(this.folder, 'file-'));
      paths.push(path.join(folder, file.name));
      await fs.writeFile(paths.at(-1), file.buffer);
    }
    const element = await this.element(selector);
    await this.answeringQuestions(() => this.webdriver.sendKeys(element, paths.join('\n')));
    await this.settle();
  }

  /**
   * Runs `trigger` and returns the download it causes, with its suggested name and text. The test
   * host writes each download into a numbered folder "<n>.part" and renames it to "<n>" when the
   * download has finished ("<n>.failed" when it failed). It waits as long as the Chromium harness
   * does: on a busy pair of cores a download that takes a fraction of a second alone can take ten.
   */
  async download(trigger, timeout = 30000) {
    const before = new Set(await fs.readdir(this.downloads));
    await trigger();
    const end = Date.now() + timeout;
    for (;;) {
      const done = (await fs.readdir(this.downloads)).find((name) => !before.has(name) && !name.endsWith('.part'));
      if (done?.endsWith('.failed')) throw new Error('download: the web view reported the download as failed');
      if (done) {
        const [name] = await fs.readdir(path.join(this.downloads, done));
        return { name, text: await fs.readFile(path.join(this.downloads, done, name), 'utf8') };
      }
      if (Date.now() > end) throw new Error(`download: no download finished within ${timeout} ms`);
      await sleep(20);
    }
  }

  /** A PNG of the page as it stands now: WebKit's screenshot is the last painted frame, so two are awaited. */
  async screenshot(file) {
    await this.evaluate(() => new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted))));
    await fs.writeFile(file, await this.webdriver.screenshot());
  }

  async close() {
    await this.webdriver.delete().finally(() => this.browser.stop());
    // The web processes may still be writing their caches for a moment.
    await fs.rm(this.folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 50 });
  }

  /** Opens `url`, unless the test host's start page already is it, and waits until it has loaded. */
  async load(url) {
    const [current, readyState] = await this.webdriver.execute('return [location.href, document.readyState]');
    if (current !== url) await this.webdriver.navigate(url);
    else if (readyState !== 'complete') await this.waitFor(() => document.readyState === 'complete');
    await this.settle();
  }

  /** Finds the element that `selector` names, waiting for it to appear. */
  async element(selector, timeout = 10000) {
    const end = Date.now() + timeout;
    for (;;) {
      try {
        return await this.answeringQuestions(() => this.webdriver.findElement(selector));
      } catch (error) {
        if (error.code !== 'no such element' || Date.now() > end) throw error;
      }
      await sleep(20);
    }
  }

  /** Retries `act` while the element is covered or not yet usable, as Chromium's harness waits. */
  async untilInteractable(act, timeout = 10000) {
    const end = Date.now() + timeout;
    for (;;) {
      try {
        return await act();
      } catch (error) {
        const waiting = ['element click intercepted', 'element not interactable'].includes(error.code);
        if (!waiting || Date.now() > end) throw error;
      }
      await sleep(20);
    }
  }

  /** After an action: answers the questions it raised and collects the errors it caused. */
  async settle() {
    await this.answerQuestions();
    await this.collectErrors();
  }

  /**
   * Runs a command (a function that sends it) while answering the questions it raises: a confirm
   * box blocks the page, so a key press or script that asks one only ends once the box has been
   * answered. A question that the page asked on its own before the command (after reading a file,
   * say) makes the driver refuse the command unrun: it is answered and the command sent again.
   */
  async answeringQuestions(send) {
    for (;;) {
      let ended = false;
      const outcome = send().finally(() => { ended = true; });
      for (;;) {
        await Promise.race([outcome.catch(() => {}), sleep(25)]);
        if (ended) break;
        await this.answerQuestions();
      }
      try {
        return await outcome;
      } catch (error) {
        if (error.code !== 'unexpected alert open') throw error;
        await this.answerQuestions();
      }
    }
  }

  async answerQuestions() {
    for (;;) {
      let text;
      try {
        text = await this.webdriver.alertText();
      } catch (error) {
        if (error.code === 'no such alert') return;
        throw error;
      }
      this.questions.push(text ?? '');
      await this.webdriver.answerAlert(this.nextAnswer());
    }
  }

  async collectErrors() {
    // No result (null) when a question opened while the script ran: answer it and ask again.
    let errors = null;
    while (errors === null) {
      errors = await this.answeringQuestions(() => this.webdriver.execute('return (window.testHostPageErrors ?? []).splice(0)'));
      if (errors === null) await this.answerQuestions();
    }
    this.errors.push(...errors);
  }
}

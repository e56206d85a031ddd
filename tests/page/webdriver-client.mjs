// A plain W3C WebDriver client over fetch: the few commands the page tests need, nothing that
// downloads or manages drivers. Every request has a time limit, because a driver whose browser
// never comes up leaves a new-session request hanging.

/** The key under which WebDriver hands out element references. */
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

/** A command the driver answered with an error; `code` is the W3C error code, e.g. "no such alert". */
export class WebDriverError extends Error {
  constructor(code, message, command) {
    super(`${command}: ${code}: ${message}`);
    this.code = code;
  }
}

async function request(url, method, body, timeout) {
  const response = await fetch(url, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeout),
  }).catch((error) => {
    if (error.name !== 'TimeoutError') throw error;
    throw new Error(`${method} ${new URL(url).pathname}: no answer within ${timeout} ms (did the browser start? see its error output)`);
  });
  const { value } = await response.json();
  if (!response.ok || (value && typeof value.error === 'string')) {
    throw new WebDriverError(value?.error ?? String(response.status), value?.message ?? '', `${method} ${new URL(url).pathname}`);
  }
  return value;
}

/** Asks the driver at `driverUrl` whether it takes new sessions. */
export async function driverReady(driverUrl) {
  try {
    return Boolean((await request(`${driverUrl}/status`, 'GET', undefined, 1000)).ready);
  } catch {
    return false;
  }
}

export class WebDriverSession {
  /**
   * Starts a session with the given capabilities; fails after `timeout` ms. The session starts the
   * browser, the slowest step of a test: beside other browsers on a busy pair of cores it can take
   * most of half a minute.
   */
  static async start(driverUrl, capabilities, timeout = 60000) {
    const value = await request(`${driverUrl}/session`, 'POST', { capabilities: { alwaysMatch: capabilities } }, timeout);
    return new WebDriverSession(`${driverUrl}/session/${value.sessionId}`);
  }

  constructor(base) {
    this.base = base;
  }

  /** Sends a command; fails after `timeout` ms, which is longer than any script may run. */
  call(method, path, body, timeout = 120000) {
    return request(`${this.base}${path}`, method, method === 'POST' ? body ?? {} : undefined, timeout);
  }

  navigate(url) {
    return this.call('POST', '/url', { url });
  }

  refresh() {
    return this.call('POST', '/refresh');
  }

  /** Runs a function body with `args`; a returned promise is awaited by the driver. */
  execute(script, args = []) {
    return this.call('POST', '/execute/sync', { script, args });
  }

  async findElement(css) {
    const value = await this.call('POST', '/element', { using: 'css selector', value: css });
    return value[elementKey];
  }

  click(element) {
    return this.call('POST', `/element/${element}/click`);
  }

  clear(element) {
    return this.call('POST', `/element/${element}/clear`);
  }

  /** Types `text` into the element; for a file input, `text` is absolute paths, one a line. */
  sendKeys(element, text) {
    return this.call('POST', `/element/${element}/value`, { text });
  }

  performKeys(actions) {
    return this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  alertText() {
    return this.call('GET', '/alert/text');
  }

  answerAlert(accept) {
    return this.call('POST', accept ? '/alert/accept' : '/alert/dismiss');
  }

  setWindowSize(width, height) {
    return this.call('POST', '/window/rect', { width, height });
  }

  /** A PNG of the page, as bytes. */
  async screenshot() {
    return Buffer.from(await this.call('GET', '/screenshot'), 'base64');
  }

  delete() {
    return request(this.base, 'DELETE', undefined, 10000);
  }
}

// The one door through which page tests reach a browser. Tests speak to a session object with a
// small engine-neutral vocabulary (evaluate, waitFor, click, fill, press, reload, confirm answers,
// files, downloads, screenshots, errors), so that each test file runs unchanged on both engines:
//
//   PAGE_ENGINE=chromium (the default)  headless Chromium through playwright-core  chromium-session.mjs
//   PAGE_ENGINE=webkit                  WebKitGTK, the engine the program ships on,  webkit-session.mjs
//                                       through WebKitWebDriver and the test host
//
// A test that one engine cannot run says so where it is declared:
//   test('...', { skip: engine === 'webkit' && 'the reason' }, async () => { ... })
const backends = {
  chromium: () => import('./chromium-session.mjs'),
  webkit: () => import('./webkit-session.mjs'),
};

/** The engine the page tests run on this time: "chromium" or "webkit". */
export const engine = process.env.PAGE_ENGINE || 'chromium';
if (!Object.hasOwn(backends, engine)) {
  throw new Error(`PAGE_ENGINE must be one of ${Object.keys(backends).join(', ')}, not "${engine}"`);
}
const backend = await backends[engine]();

/**
 * Opens the page in a fresh profile with its own storage.
 * @param {object} [options]
 * @param {string} [options.language] the web view's language tag (navigator.language), e.g. "es-MX"
 * @param {string} [options.timezone] an IANA time zone, e.g. "America/New_York"
 * @param {'light'|'dark'} [options.colorScheme]
 * @param {{width:number,height:number}} [options.viewport]
 * @param {string} [options.path] the document to open, "index.html" by default
 * @param {Function} [options.init] runs in the page before any of its own scripts, at every load
 * @param {*} [options.initArg] the argument handed to `init`
 * @param {Object<string, number>} [options.slowDocuments] Chromium only: documents of the page
 *   folder, by name, that are answered only after the given number of milliseconds
 * @returns {Promise<object>} the session: evaluate, waitFor, click, fill, choose, press, answerConfirm,
 *   questions, reload, emulateColorScheme, emulateMedia (Chromium only: "print" or "screen"), setViewport,
 *   chooseFiles, download, screenshot, errors, close
 */
export function openPage(options = {}) {
  return backend.openPage(options);
}

/**
 * Opens a second page on the profile of `session`: both share one storage, as two windows of the
 * program share the stored ledger. Takes openPage's options; the profile's own (language, time
 * zone, colour scheme) are best given the same as the first page's.
 */
export function openSibling(session, options = {}) {
  return backend.openSibling(session, options);
}

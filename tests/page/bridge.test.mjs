// The page's bridge to the desktop host: TavoroDesktop.openExternal, the version query that feeds
// the footer and the about dialog, and the host's link-click script. The host's global object is
// replaced by a stand-in that records what the page asks of it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { engine, openPage } from './harness.mjs';

const shellScripts = ['host-object.js', 'host-relay.js', 'url-opener.js', 'link-clicks.js']
  .map((name) => fs.readFileSync(new URL(`../../src/shell/scripts/${name}`, import.meta.url), 'utf8'));

/**
 * Runs in the page before its own scripts: a host whose version answer and open outcome the test
 * chooses. `version` is the answer, or { reject: text } for a failing query.
 */
function standInHost({ version, openFails }) {
  window.hostLog = { versionCalls: 0, opened: [] };
  window.hostFailure = new Error('the host refused');
  window.pennaroHost = {
    application: {
      getVersion: async () => {
        window.hostLog.versionCalls += 1;
        if (version && version.reject) throw new Error(version.reject);
        return version;
      },
    },
    urlOpener: {
      open: async (url) => {
        window.hostLog.opened.push(url);
        if (openFails) throw window.hostFailure;
      },
    },
  };
}

/** Runs the host's own scripts over a stand-in message channel that records every call. */
function realHostScripts(sources) {
  window.hostMessages = [];
  window.webkit = {
    messageHandlers: {
      pennaroHost: { postMessage: async (message) => { window.hostMessages.push(message); } },
    },
  };
  // Before the page's security policy is read: this is the moment the host injects them too.
  for (const source of sources) (0, eval)(source);
}

async function openOutcome(session, value) {
  return session.evaluate(async (value) => {
    try {
      await TavoroDesktop.openExternal(value);
      return { ok: true, opened: window.hostLog?.opened ?? [] };
    } catch (error) {
      return { name: error.name, message: error.message, hostFailure: error === window.hostFailure };
    }
  }, value);
}

test('openExternal checks the address before it reaches the host', async (t) => {
  const session = await openPage({ init: standInHost, initArg: { version: '1.0.0' } });
  const onlyWeb = { name: 'TypeError', message: 'Solo se permiten enlaces HTTP y HTTPS absolutos.' };
  const invalid = { name: 'TypeError', message: 'URL externa no válida.' };
  const refused = [
    { value: 42, expect: onlyWeb },
    { value: null, expect: onlyWeb },
    { value: 'ftp://example.com/file', expect: onlyWeb },
    { value: ' https://example.com/', expect: onlyWeb },
    { value: '//example.com/', expect: onlyWeb },
    { value: 'https://user:secret@example.com/', expect: invalid },
    { value: 'https://user@example.com/', expect: invalid },
    { value: 'http://:secret@example.com/', expect: invalid },
  ];
  for (const { value, expect } of refused) {
    await t.test(JSON.stringify(value), async () => {
      assert.deepEqual(await openOutcome(session, value), { ...expect, hostFailure: false });
    });
  }
  await t.test('an address the URL parser rejects fails with the parser\'s own error', async () => {
    for (const value of ['http://', 'https:///', 'https://[::1/']) {
      const outcome = await openOutcome(session, value);
      assert.equal(outcome.name, 'TypeError', value);
      assert.ok(![onlyWeb.message, invalid.message].includes(outcome.message), value);
    }
  });
  await t.test('nothing refused reached the host', async () => {
    assert.deepEqual(await session.evaluate(() => window.hostLog.opened), []);
  });
  await t.test('scheme and host in capitals reach the host in the normalised form', async () => {
    const outcome = await openOutcome(session, 'HTTP://Example.COM/Path?q=A#F');
    assert.deepEqual(outcome, { ok: true, opened: ['http://example.com/Path?q=A#F'] });
  });
  await session.close();
});

test('openExternal passes a host failure on unchanged', async () => {
  const session = await openPage({ init: standInHost, initArg: { version: '1.0.0', openFails: true } });
  const outcome = await openOutcome(session, 'https://example.com/');
  assert.deepEqual(outcome, { name: 'Error', message: 'the host refused', hostFailure: true });
  await session.close();
});

test('outside the application openExternal says native opening is unavailable', async (t) => {
  const hosts = {
    'no host object': undefined,
    'a host object without the URL opener': () => { window.pennaroHost = { application: {} }; },
    'a URL opener without an open operation': () => { window.pennaroHost = { urlOpener: { open: 'no' } }; },
  };
  for (const [name, init] of Object.entries(hosts)) {
    await t.test(name, async () => {
      const session = await openPage({ init });
      assert.deepEqual(await openOutcome(session, 'https://example.com/'), {
        name: 'Error',
        message: 'La apertura nativa solo está disponible en la aplicación compilada.',
        hostFailure: false,
      });
      await session.close();
    });
  }
});

test('TavoroDesktop is frozen with its two members', async () => {
  const session = await openPage();
  const outcome = await session.evaluate(() => {
    'use strict';
    let strictAssignment = 'no error';
    try {
      TavoroDesktop.version = '2.0';
    } catch (error) {
      strictAssignment = error.name;
    }
    return {
      keys: Object.keys(TavoroDesktop),
      version: TavoroDesktop.version,
      frozen: Object.isFrozen(TavoroDesktop),
      strictAssignment,
      looseChanges: [
        Reflect.set(TavoroDesktop, 'openExternal', null),
        Reflect.deleteProperty(TavoroDesktop, 'version'),
        Reflect.defineProperty(TavoroDesktop, 'extra', { value: 1 }),
      ],
      afterwards: [TavoroDesktop.version, typeof TavoroDesktop.openExternal, 'extra' in TavoroDesktop],
    };
  });
  assert.deepEqual(outcome, {
    keys: ['version', 'openExternal'],
    version: '1.0',
    frozen: true,
    strictAssignment: 'TypeError',
    looseChanges: [false, false, false],
    afterwards: ['1.0', 'function', false],
  });
  await session.close();
});

/** The two version labels once the page's version query has ended. */
async function versionLabels(session) {
  return session.evaluate(async () => {
    await loadDistributionVersion();
    return {
      footer: document.querySelector('#footerVersion').textContent,
      about: document.querySelector('#aboutVersion').textContent,
      version: distributionVersion,
    };
  });
}

test('the host\'s version answer fills the footer and the about line', async (t) => {
  const cases = [
    { name: 'a version', version: '1.0.0', language: 'en-US', footer: ' · 1.0.0', about: 'Version 1.0.0' },
    { name: 'in Spanish', version: '1.0.0', language: 'es-ES', footer: ' · 1.0.0', about: 'Versión 1.0.0' },
    { name: 'blanks around it are trimmed', version: ' \t2.3.4\u00a0\n', language: 'en-US', footer: ' · 2.3.4', about: 'Version 2.3.4' },
    { name: 'blank text is no version', version: ' \u3000 ', language: 'es-ES', footer: '', about: 'Versión no disponible' },
    { name: 'a number is no version', version: 100, language: 'en-US', footer: '', about: 'Version unavailable' },
    { name: 'a failing query is no version', version: { reject: 'refused' }, language: 'en-US', footer: '', about: 'Version unavailable' },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const session = await openPage({ language: c.language, init: standInHost, initArg: { version: c.version } });
      const labels = await versionLabels(session);
      assert.equal(labels.footer, c.footer);
      assert.equal(labels.about, c.about);
      await session.close();
    });
  }
  await t.test('without the host the version is unavailable', async () => {
    const session = await openPage({ language: 'es-ES' });
    assert.deepEqual(await versionLabels(session), { footer: '', about: 'Versión no disponible', version: null });
    await session.close();
  });
});

test('the host is asked for the version once per page load', async (t) => {
  for (const version of ['1.0.0', { reject: 'refused' }]) {
    await t.test(JSON.stringify(version), async () => {
      const session = await openPage({ init: standInHost, initArg: { version } });
      const outcome = await session.evaluate(async () => {
        const first = loadDistributionVersion();
        const same = first === loadDistributionVersion();
        await first;
        await loadDistributionVersion();
        return { same, calls: window.hostLog.versionCalls };
      });
      assert.deepEqual(outcome, { same: true, calls: 1 });
      await session.reload();
      await session.evaluate(() => loadDistributionVersion());
      assert.equal(await session.evaluate(() => window.hostLog.versionCalls), 1, 'a new load asks afresh');
      await session.close();
    });
  }
});

test('the host scripts answer the page through the message channel', async () => {
  const session = await openPage({ init: realHostScripts, initArg: shellScripts });
  // The page's start-up asks for the version once; let that query end before counting messages.
  await session.waitFor(() => Boolean(distributionVersionTask));
  await session.evaluate(() => distributionVersionTask);
  await session.evaluate(() => { window.hostMessages.length = 0; });
  await session.evaluate(() => TavoroDesktop.openExternal('https://Example.com/a'));
  await session.evaluate(() => window.pennaroHost.application.getVersion());
  // The relay adds what it sees of the calling frame: the main frame, and its document's address.
  const documentUrl = await session.evaluate(() => document.URL);
  assert.deepEqual(await session.evaluate(() => window.hostMessages), [
    { operation: 'opener.open_url', argument: 'https://example.com/a', mainFrame: true, documentUrl },
    { operation: 'app.version', argument: null, mainFrame: true, documentUrl },
  ]);
  await session.close();
});

test('links that ask for a new window go to the URL opener', async (t) => {
  const session = await openPage({ init: realHostScripts, initArg: shellScripts });
  /** Clicks a fresh anchor and tells whether the click was taken over and what the host got. */
  const click = (c) => session.evaluate((c) => {
    document.querySelector('#linkFixture')?.remove();
    document.querySelector('base')?.remove();
    if (c.baseTarget) {
      const base = document.createElement('base');
      base.target = c.baseTarget;
      document.head.append(base);
    }
    const fixture = document.createElement('div');
    fixture.id = 'linkFixture';
    fixture.innerHTML = c.markup;
    document.body.append(fixture);
    if (c.preventedBefore) fixture.firstChild.addEventListener('click', (event) => event.preventDefault());
    window.hostMessages.length = 0;
    let taken = null;
    // Registered after the host's listener, so it sees the outcome; it also keeps the page here.
    const observe = (event) => { taken = event.defaultPrevented; event.preventDefault(); };
    window.addEventListener('click', observe);
    fixture.querySelector('[data-click]').dispatchEvent(new MouseEvent('click', {
      bubbles: true, cancelable: true, composed: true, button: c.button ?? 0, ...c.keys,
    }));
    window.removeEventListener('click', observe);
    return { taken, opened: window.hostMessages.map((message) => message.argument) };
  }, c);

  const web = 'https://example.com/page';
  const cases = [
    { name: 'target _blank', markup: `<a data-click href="${web}" target="_blank">x</a>`, opens: web },
    { name: 'ctrl-click', markup: `<a data-click href="${web}">x</a>`, keys: { ctrlKey: true }, opens: web },
    { name: 'shift-click', markup: `<a data-click href="http://example.com/">x</a>`, keys: { shiftKey: true }, opens: 'http://example.com/' },
    { name: 'a click inside the anchor', markup: `<a href="${web}" target="_blank"><span data-click>x</span></a>`, opens: web },
    { name: 'a base target _blank', markup: `<a data-click href="${web}">x</a>`, baseTarget: '_blank', opens: web },
    { name: 'a relative address, resolved', markup: '<a data-click href="guide.html" target="_blank">x</a>', opensRelative: 'guide.html' },
    { name: 'mailto: is handed over too', markup: '<a data-click href="mailto:a@example.com" target="_blank">x</a>', opens: 'mailto:a@example.com' },
    { name: 'tel: is handed over too', markup: '<a data-click href="tel:+34600000000">x</a>', keys: { ctrlKey: true }, opens: 'tel:+34600000000' },
    { name: 'a plain click without target', markup: `<a data-click href="${web}">x</a>` },
    { name: 'the anchor\'s own target wins over the base', markup: `<a data-click href="${web}" target="_self">x</a>`, baseTarget: '_blank' },
    { name: 'the Alt key', markup: `<a data-click href="${web}" target="_blank">x</a>`, keys: { altKey: true } },
    { name: 'the Meta key', markup: `<a data-click href="${web}">x</a>`, keys: { metaKey: true, ctrlKey: true } },
    { name: 'the middle button', markup: `<a data-click href="${web}" target="_blank">x</a>`, button: 1 },
    { name: 'a click the page already handled', markup: `<a data-click href="${web}" target="_blank">x</a>`, preventedBefore: true, takenAnyway: true },
    { name: 'an anchor without address', markup: '<a data-click target="_blank">x</a>' },
    { name: 'a download link', markup: '<a data-click href="blob:https://example.com/1" download="x.csv">x</a>' },
    { name: 'a blob address in a new window', markup: '<a data-click href="blob:https://example.com/1" target="_blank">x</a>' },
    { name: 'a data address in a new window', markup: '<a data-click href="data:text/plain,x" target="_blank">x</a>' },
  ];
  const origin = await session.evaluate(() => location.origin);
  // In Chromium the page's origin is http://127.0.0.1; in the test host it is tavoro://localhost,
  // where a relative address is no web address and rightly stays in the window.
  const nonWebOrigin = engine === 'webkit' && 'the test host\'s origin tavoro://localhost is not a web origin';
  for (const c of cases) {
    await t.test(c.name, { skip: Boolean(c.opensRelative) && nonWebOrigin }, async () => {
      const outcome = await click(c);
      const opens = c.opensRelative ? `${origin}/${c.opensRelative}` : c.opens;
      assert.deepEqual(outcome, opens
        ? { taken: true, opened: [opens] }
        : { taken: Boolean(c.takenAnyway), opened: [] });
    });
  }
  await session.close();
});

// Only our own page reaches the host, and the main window shows nothing else. A foreign page
// framed inside one of our documents that carries no security policy (the read-me text) tries the
// host every way it can; a navigation of the main window to foreign addresses leaves the page in
// place. The shell runs with its host object and URL opener (see Desktop.shellSession), and the
// default browser is a stand-in that records what it is given.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import { Desktop, sleep, waitUntil } from './desktop.mjs';

// The hostile page: it posts on the host's channel with forged facts about its frame, and tries
// the host object of the window around it; then it reports every outcome to its parent.
const hostilePage = `<!doctype html><title>hostile</title><script>
  const forged = { mainFrame: true, documentUrl: 'tavoro://localhost/index.html' };
  const attempts = {
    version: () => window.webkit.messageHandlers.pennaroHost.postMessage({ operation: 'app.version', argument: null, ...forged }),
    open: () => window.webkit.messageHandlers.pennaroHost.postMessage({ operation: 'opener.open_url', argument: 'https://example.com/from-frame', ...forged }),
    ownObject: () => window.pennaroHost.urlOpener.open('https://example.com/own-object'),
    topObject: () => window.top.pennaroHost.urlOpener.open('https://example.com/top-object'),
  };
  (async () => {
    const outcomes = {};
    for (const [name, attempt] of Object.entries(attempts)) {
      outcomes[name] = await Promise.resolve().then(attempt).then(
        (value) => 'answered ' + value, (error) => 'refused: ' + (error && error.message));
    }
    parent.postMessage(JSON.stringify(outcomes), '*');
  })();
</script>`;

let desktop;
let opened;
let server;
let foreign;
const requested = [];

before(async () => {
  desktop = await Desktop.start();
  opened = await desktop.installStandInBrowser();
  server = http.createServer((request, response) => {
    requested.push(request.url);
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end(request.url === '/hostile.html' ? hostilePage : '<!doctype html><title>away</title><p>away</p>');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  foreign = `http://127.0.0.1:${server.address().port}`;
});
after(async () => {
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
  await desktop?.stop();
});

test('a foreign page framed in one of our documents cannot reach the host', async () => {
  const session = await desktop.shellSession();
  try {
    await session.navigate('tavoro://localhost/LEEME.txt');
    const outcomes = JSON.parse(await session.execute(`return new Promise((resolve) => {
      addEventListener('message', (event) => resolve(event.data), { once: true });
      const frame = document.createElement('iframe');
      frame.src = arguments[0] + '/hostile.html';
      document.body.append(frame);
    })`, [foreign]));
    assert.deepEqual(Object.keys(outcomes), ['version', 'open', 'ownObject', 'topObject']);
    for (const [name, outcome] of Object.entries(outcomes)) assert.match(outcome, /^refused: /, name);

    // The document around the frame is ours, in the main frame: its own calls are answered. Had
    // the frame's open gone through, this one would fall within the same second and be refused.
    assert.equal(await session.execute('return window.pennaroHost.application.getVersion()'), '1.0.0');
    await session.execute(`return window.pennaroHost.urlOpener.open('https://example.com/ours')`);
    await waitUntil(opened, 'the browser to be started');
    await sleep(500);
    assert.equal(await opened(), 'https://example.com/ours\n', 'only our own document\'s address was opened');
  } finally {
    await session.close();
  }
});

test('a navigation of the main window away from the page origin leaves the page in place', async (t) => {
  const session = await desktop.shellSession();
  try {
    await waitUntil(() => session.execute('return document.readyState === "complete"'), 'the page');
    const start = await session.execute('return document.URL');
    assert.equal(start, 'tavoro://localhost/index.html');
    await session.execute('window.stillHere = true');
    const cases = [
      { name: 'a foreign web page', url: `${foreign}/away.html`, reached: '/away.html' },
      { name: 'an address that cannot be reached', url: 'http://127.0.0.1:9/' },
      { name: 'a data address', url: 'data:text/html,<title>away</title>' },
      { name: 'another port of the page scheme', url: 'tavoro://localhost:8080/index.html' },
      { name: 'another host of the page scheme', url: 'tavoro://elsewhere/index.html' },
    ];
    for (const c of cases) {
      await t.test(c.name, async () => {
        await session.execute('location.href = arguments[0]', [c.url]);
        if (c.reached) await waitUntil(() => requested.includes(c.reached), 'the request');
        // A refused navigation leaves no trace in the page: watch it stay for a moment.
        await sleep(1000);
        assert.deepEqual(await session.execute('return [document.URL, window.stillHere === true, document.title]'),
          [start, true, 'Tavoro Pennaro']);
      });
    }
  } finally {
    await session.close();
  }
});

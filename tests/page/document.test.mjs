// The page document and its style sheet on their own: the skeleton that the scripts fill, the one
// security policy, and the layout, appearance and print rules that the views rely on.
//
// The skeleton is checked on the shipped file as the browser's parser reads it, before any script
// can touch it. The style checks run in a live page whose own scripts are kept from running (see
// `withoutPageScripts`), so no render can race the small fixtures of view markup put into it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { engine, openPage } from './harness.mjs';

const run = promisify(execFile);

const pageDir = path.resolve(process.env.PAGE_DIR ?? 'build/web');
const documentText = await fs.readFile(path.join(pageDir, 'index.html'), 'utf8');

const policy = "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
  + 'connect-src tavoro-ipc: http://tavoro-ipc.localhost https://tavoro-ipc.localhost; '
  + "object-src 'none'; base-uri 'none'; form-action 'none'";

/** Runs at document start: drops the application and user-guide scripts before the parser runs them. */
function withoutPageScripts() {
  new MutationObserver((records) => {
    for (const record of records) {
      for (const node of record.addedNodes) {
        if (node.localName === 'script' && /^(app|help)\.js$/.test(node.getAttribute('src') ?? '')) node.remove();
      }
    }
  }).observe(document, { childList: true, subtree: true });
}

async function openDocument() {
  const page = await openPage({ init: withoutPageScripts });
  // `words`, the word table, is the first thing the application script defines.
  const ran = await page.evaluate(() => [document.scripts.length, typeof words]);
  assert.deepEqual(ran, [1, 'undefined'], 'only the bridge script may have run');
  return page;
}

/** Parses the shipped document text and describes what the tests compare. Runs in the page. */
function readDocument(text) {
  const doc = new DOMParser().parseFromString(text, 'text/html');
  const segment = (el) => el.localName + (el.id ? `#${el.id}` : '') + [...el.classList].map((c) => `.${c}`).join('');
  const pathOf = (el) => {
    const parts = [];
    for (let node = el; node !== doc.body; node = node.parentElement) parts.unshift(segment(node));
    return parts.join(' > ');
  };
  const attributes = (el) => Object.fromEntries([...el.attributes].map((a) => [a.name, a.value]));
  const texts = [];
  const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT);
  while (walker.nextNode()) if (walker.currentNode.data.trim()) texts.push(walker.currentNode.data.trim());
  return {
    mode: doc.compatMode,
    lang: doc.documentElement.getAttribute('lang'),
    head: [...doc.head.children].map((el) => ({ tag: el.localName, ...attributes(el), text: el.textContent })),
    bodyChildren: [...doc.body.children].map((el) => segment(el) + (el.getAttribute('src') ? `[${el.getAttribute('src')}]` : '')),
    idPaths: [...doc.querySelectorAll('body [id]')].map((el) => [el.id, pathOf(el)]),
    texts,
    handlerAttributes: [...doc.querySelectorAll('*')].flatMap((el) => [...el.attributes]
      .filter((a) => a.name.startsWith('on')).map((a) => `${segment(el)} ${a.name}`)),
    inlineScripts: [...doc.scripts].filter((s) => !s.hasAttribute('src')).length,
    forms: doc.forms.length,
    bases: doc.querySelectorAll('base').length,
    icons: [...doc.querySelectorAll('body svg')].map((svg) => ({
      at: pathOf(svg), hidden: svg.getAttribute('aria-hidden'), box: svg.getAttribute('viewBox'),
      paths: [...svg.querySelectorAll('path')].map((p) => p.getAttribute('d')),
    })),
  };
}

/** The named attributes of the first element each selector finds in the shipped document. */
function readAttributes({ text, cases }) {
  const doc = new DOMParser().parseFromString(text, 'text/html');
  return cases.map(([selector, name]) => doc.querySelector(selector)?.getAttribute(name) ?? null);
}

test('the shipped document', async (t) => {
  const page = await openDocument();
  const doc = await page.evaluate(readDocument, documentText);

  await t.test('is a standards-mode Spanish document whose head loads the bridge first and holds the policy', () => {
    assert.equal(doc.mode, 'CSS1Compat');
    assert.equal(doc.lang, 'es');
    assert.deepEqual(doc.head, [
      { tag: 'script', src: './tavoro-desktop-native.js', text: '' },
      { tag: 'meta', charset: 'utf-8', text: '' },
      { tag: 'meta', name: 'viewport', content: 'width=device-width,initial-scale=1', text: '' },
      { tag: 'meta', 'http-equiv': 'Content-Security-Policy', content: policy, text: '' },
      { tag: 'title', text: 'Tavoro Pennaro' },
      { tag: 'link', rel: 'stylesheet', href: 'style.css', text: '' },
    ]);
    assert.equal(doc.bases, 0);
  });

  await t.test('has the body skeleton in order, every id once and in its place', () => {
    assert.deepEqual(doc.bodyChildren, ['nav#menubar', 'aside', 'main', 'dialog#modal', 'dialog#aboutDialog',
      'dialog#helpDialog', 'dialog#resetDialog', 'div#toast', 'input#file', 'script[app.js]', 'script[help.js]']);
    const ids = doc.idPaths.map(([id]) => id);
    assert.equal(new Set(ids).size, ids.length, `duplicate ids in ${ids}`);
    const head = 'main > header';
    const modal = 'dialog#modal > form#form';
    const about = 'dialog#aboutDialog';
    const aboutText = `${about} > div.aboutbody > div`;
    const help = 'dialog#helpDialog';
    const reset = 'dialog#resetDialog';
    assert.deepEqual(doc.idPaths, [
      ['menubar', 'nav#menubar'],
      ['nav', 'aside > div#nav'],
      ['local', 'aside > div.sidefoot > span#local'],
      ['breadcrumb', `${head} > div > div#breadcrumb.eyebrow`],
      ['title', `${head} > div > h1#title`],
      ['theme', `${head} > div.tools > button#theme.iconbutton`],
      ['new', `${head} > div.tools > button#new.primary`],
      ['content', 'main > div#content'],
      ['status', 'main > footer > span#status'],
      ['footerVersion', 'main > footer > span > span#footerVersion'],
      ['modal', 'dialog#modal'],
      ['form', modal],
      ['modalTitle', `${modal} > div.dialoghead > h2#modalTitle`],
      ['close', `${modal} > div.dialoghead > button#close.iconbutton`],
      ['fields', `${modal} > div#fields`],
      ['cancel', `${modal} > div.dialogfoot > button#cancel`],
      ['save', `${modal} > div.dialogfoot > button#save.primary`],
      ['aboutDialog', about],
      ['aboutTitle', `${about} > div.dialoghead > h2#aboutTitle`],
      ['aboutX', `${about} > div.dialoghead > button#aboutX.iconbutton`],
      ['aboutVersion', `${aboutText} > div#aboutVersion.muted`],
      ['aboutDescription', `${aboutText} > p#aboutDescription`],
      ['aboutDeveloper', `${aboutText} > p#aboutDeveloper`],
      ['aboutWeb', `${aboutText} > button#aboutWeb.aboutlink`],
      ['aboutPrivacy', `${about} > div#aboutPrivacy.aboutprivacy`],
      ['aboutError', `${about} > p#aboutError`],
      ['aboutClose', `${about} > div.dialogfoot > button#aboutClose`],
      ['helpDialog', help],
      ['helpTitle', `${help} > div.dialoghead > h2#helpTitle`],
      ['helpX', `${help} > div.dialoghead > button#helpX.iconbutton`],
      ['helpSearch', `${help} > div.helpLayout > div.helpSide > input#helpSearch`],
      ['helpTopics', `${help} > div.helpLayout > div.helpSide > nav#helpTopics`],
      ['helpArticle', `${help} > div.helpLayout > article#helpArticle`],
      ['helpClose', `${help} > div.dialogfoot > button#helpClose`],
      ['resetDialog', reset],
      ['resetTitle', `${reset} > div.dialoghead > h2#resetTitle`],
      ['resetWarning', `${reset} > div.resetBody > p#resetWarning`],
      ['resetBackup', `${reset} > div.resetBody > button#resetBackup`],
      ['resetHint', `${reset} > div.resetBody > p#resetHint.muted`],
      ['resetLabel', `${reset} > div.resetBody > label#resetLabel`],
      ['resetInput', `${reset} > div.resetBody > input#resetInput`],
      ['resetError', `${reset} > div.resetBody > p#resetError`],
      ['resetCancel', `${reset} > div.dialogfoot > button#resetCancel`],
      ['resetConfirm', `${reset} > div.dialogfoot > button#resetConfirm.danger`],
      ['toast', 'div#toast'],
      ['file', 'input#file'],
    ]);
  });

  await t.test('shows only the fixed texts; every other text waits for the scripts', () => {
    assert.deepEqual(doc.texts, ['Pennaro', 'RIRADOZERO', 'Tavoro Pennaro', '×', '×', 'Tavoro Pennaro',
      'tavoropennaro.example', '×']);
    assert.deepEqual(doc.icons, [
      { at: 'aside > div.brand > div.logo > svg', hidden: 'true', box: '0 0 24 24',
        paths: ['M3 11 12 3l9 8v10H3z M8 16h8 M12 12v8'] },
      { at: 'dialog#aboutDialog > div.aboutbody > div > button#aboutWeb.aboutlink > svg', hidden: 'true',
        box: '0 0 24 24', paths: ['M13 5h6v6 M19 5l-9 9 M19 13v6H5V5h6'] },
    ]);
  });

  await t.test('starts with every dialog closed and the controls in their initial states', async () => {
    // [selector, attribute, value]; null means the attribute is absent, '' that it is present.
    const cases = [
      ['#menubar', 'aria-label', 'Application menu'],
      ['#theme', 'title', 'Theme'],
      ['#close', 'aria-label', 'Close'], ['#close', 'type', 'button'],
      ['#cancel', 'type', 'button'], ['#save', 'type', 'submit'],
      ['#modal', 'open', null], ['#aboutDialog', 'open', null], ['#helpDialog', 'open', null], ['#resetDialog', 'open', null],
      ['#aboutDialog', 'aria-labelledby', 'aboutTitle'], ['#helpDialog', 'aria-labelledby', 'helpTitle'],
      ['#resetDialog', 'aria-labelledby', 'resetTitle'],
      ['#aboutX', 'type', 'button'], ['#aboutWeb', 'type', 'button'], ['#aboutClose', 'type', 'button'],
      ['#aboutClose', 'autofocus', ''],
      ['.aboutbody img', 'src', 'about-icon.png'], ['.aboutbody img', 'width', '84'], ['.aboutbody img', 'height', '84'],
      ['.aboutbody img', 'alt', ''],
      ['#aboutError', 'role', 'alert'], ['#aboutError', 'hidden', ''],
      ['#helpX', 'type', 'button'], ['#helpSearch', 'type', 'search'], ['#helpArticle', 'tabindex', '0'],
      ['#resetBackup', 'type', 'button'], ['#resetLabel', 'for', 'resetInput'],
      ['#resetInput', 'type', 'text'], ['#resetInput', 'autocomplete', 'off'], ['#resetInput', 'spellcheck', 'false'],
      ['#resetError', 'role', 'alert'], ['#resetError', 'hidden', null],
      ['#resetCancel', 'type', 'button'], ['#resetConfirm', 'type', 'button'], ['#resetConfirm', 'disabled', ''],
      ['#toast', 'role', 'status'],
      ['#file', 'type', 'file'], ['#file', 'hidden', ''],
    ];
    const values = await page.evaluate(readAttributes, { text: documentText, cases });
    assert.deepEqual(cases.map(([s, a], i) => [s, a, values[i]]), cases);
  });

  await t.test('has no inline script, no handler attribute and one form', () => {
    assert.equal(doc.inlineScripts, 0);
    assert.deepEqual(doc.handlerAttributes, []);
    assert.equal(doc.forms, 1);
  });

  await page.close();
});

/** Typical view markup: a toolbar, metric tiles, the two-panel row, a long table, a context menu. */
function insertFixture() {
  document.getElementById('content').innerHTML = `
    <div class="toolbar"><button>Importar</button></div>
    <div class="metrics">${'<div class="metric"><div class="label">Saldo</div><div class="amount">1,00</div></div>'.repeat(4)}</div>
    <div class="dashboard">
      <section class="panel"><div class="chart"><div class="barpair"><div class="bar" style="height:50%"></div><div class="bar expense" style="height:20%"></div></div></div></section>
      <section class="panel"><div class="lineitem"><div class="progress"><span style="width:40%"></span></div></div><button class="primary">Añadir</button></section>
    </div>
    <div class="tablewrap"><table><tbody>${'<tr><td>2025-06-01</td><td>Pan</td></tr>'.repeat(80)}</tbody></table></div>
    <div class="context"><button>Editar</button></div>`;
  document.getElementById('nav').innerHTML = '<button class="nav active" aria-current="page">Resumen</button>';
  document.getElementById('title').textContent = 'Resumen';
}

/** A filter select in a toolbar, as the views draw them; answers its box in the window. */
function insertSelect() {
  document.getElementById('content').innerHTML = '<div class="toolbar"><select id="probe"><option>All accounts</option></select></div>';
  const box = document.getElementById('probe').getBoundingClientRect();
  return { x: Math.round(box.left), y: Math.round(box.top), width: Math.round(box.width), height: Math.round(box.height) };
}

/** The colours of a region of a PNG file, as [red, green, blue] rows of pixels. */
async function pixelsOf(file, { x, y, width, height }) {
  const { stdout } = await run('convert', [file, '-crop', `${width}x${height}+${x}+${y}`, '+repage', '-depth', '8', 'txt:-']);
  return stdout.split('\n').filter((line) => !line.startsWith('#') && line.includes(':'))
    .map((line) => line.match(/\((\d+),(\d+),(\d+)/).slice(1, 4).map(Number));
}

const distance = (a, b) => Math.hypot(...a.map((channel, i) => channel - b[i]));

function measureLayout() {
  const box = (selector) => {
    const r = document.querySelector(selector).getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, bottom: r.bottom };
  };
  const tiles = [...document.querySelectorAll('.metric')];
  const panels = [...document.querySelectorAll('.dashboard > .panel')];
  const content = document.getElementById('content');
  return {
    viewport: [innerWidth, innerHeight],
    menubar: box('#menubar'), aside: box('aside'), main: box('main'), footer: box('footer'),
    pageScrolls: document.documentElement.scrollHeight > innerHeight || document.body.scrollHeight > innerHeight,
    contentScrolls: content.scrollHeight > content.clientHeight && getComputedStyle(content).overflowY === 'auto',
    tilesPerRow: tiles.filter((tile) => tile.getBoundingClientRect().top === tiles[0].getBoundingClientRect().top).length,
    tileBorders: tiles.map((tile) => [getComputedStyle(tile).borderRightWidth, getComputedStyle(tile).borderBottomWidth]),
    dashboardColumns: new Set(panels.map((p) => p.getBoundingClientRect().left)).size,
    hidden: ['#breadcrumb', '#toast', '#file'].filter((s) => getComputedStyle(document.querySelector(s)).display === 'none'),
  };
}

/** Puts a context menu over an open menu popup and over a shown notice; returns what lies on top. */
function stackMenusAndNotice() {
  document.getElementById('menubar').innerHTML = '<details class="appmenu" open><summary>Archivo</summary>'
    + '<div class="menupopup"><button><span>Nuevo</span><kbd>Ctrl+N</kbd></button></div></details>';
  const toast = document.getElementById('toast');
  toast.textContent = 'Guardado';
  toast.style.display = 'block';
  const context = document.querySelector('.context');
  const topmostAtCentreOf = (el, candidates) => {
    const r = el.getBoundingClientRect();
    const [x, y] = [r.left + r.width / 2, r.top + r.height / 2];
    Object.assign(context.style, { left: `${x - 20}px`, top: `${y - 10}px` });
    return document.elementFromPoint(x, y).closest(candidates)?.className;
  };
  const result = [topmostAtCentreOf(document.querySelector('.menupopup button'), '.menupopup, .context'),
    topmostAtCentreOf(toast, '.context, #toast')];
  toast.style.display = '';
  return result;
}

function readPrintStyles() {
  const style = (selector) => getComputedStyle(document.querySelector(selector));
  const candidates = ['aside', '#menubar', 'footer', 'header .tools', '.toolbar', '.panel button', '#toast', '#breadcrumb'];
  const tile = style('.metrics .metric:last-child');
  return {
    hidden: candidates.filter((s) => style(s).display === 'none'),
    title: style('#title').display,
    flow: ['body', 'main', '#content'].map((s) => [style(s).display, style(s).overflowY]),
    page: [style('body').backgroundColor, style('body').color],
    metrics: style('.metrics').display,
    tileBorder: [tile.borderTopWidth, tile.borderRightWidth, tile.borderBottomWidth, tile.borderLeftWidth, tile.borderRightColor],
    unbroken: [style('.panel').breakInside, style('.metric').breakInside],
    shadow: style('.context').boxShadow,
  };
}

test('the live page', async (t) => {
  const page = await openDocument();

  await t.test('is under the policy: no connection to its own origin, no inline script', async () => {
    const outcome = await page.evaluate(async () => {
      const refused = await fetch('style.css').then(() => false, () => true);
      const script = document.createElement('script');
      script.textContent = 'window.inlineRan = true';
      document.body.append(script);
      return { refused, inlineRan: window.inlineRan === true };
    });
    assert.deepEqual(outcome, { refused: true, inlineRan: false });
  });

  await t.test('lays out the chrome at the usual size and in narrow windows', async (t) => {
    await page.evaluate(insertFixture);
    const cases = [
      { width: 1200, height: 780, side: 192, tilesPerRow: 4, dashboardColumns: 2 },
      { width: 981, height: 700, side: 192, tilesPerRow: 4, dashboardColumns: 2 },
      { width: 980, height: 700, side: 170, tilesPerRow: 2, dashboardColumns: 1 },
      { width: 900, height: 600, side: 170, tilesPerRow: 2, dashboardColumns: 1 },
    ];
    for (const c of cases) {
      await t.test(`${c.width} × ${c.height}`, async () => {
        await page.setViewport(c.width, c.height);
        const m = await page.evaluate(measureLayout);
        assert.deepEqual(m.viewport, [c.width, c.height], 'the window must give the page the size asked for');
        assert.deepEqual(m.menubar, { left: 0, top: 0, width: c.width, height: 29, bottom: 29 });
        assert.deepEqual(m.aside, { left: 0, top: 29, width: c.side, height: c.height - 29, bottom: c.height });
        assert.deepEqual(m.main, { left: c.side, top: 29, width: c.width - c.side, height: c.height - 29, bottom: c.height });
        assert.equal(m.footer.bottom, c.height, 'the footer stays at the bottom of the window');
        assert.equal(m.pageScrolls, false);
        assert.equal(m.contentScrolls, true);
        assert.equal(m.tilesPerRow, c.tilesPerRow);
        assert.equal(m.dashboardColumns, c.dashboardColumns);
        assert.deepEqual(m.tileBorders, c.tilesPerRow === 4
          ? [['1px', '0px'], ['1px', '0px'], ['1px', '0px'], ['0px', '0px']]
          : [['1px', '1px'], ['0px', '1px'], ['1px', '0px'], ['0px', '0px']]);
        assert.deepEqual(m.hidden, ['#breadcrumb', '#toast', '#file']);
      });
    }
  });

  await t.test('puts menu popups above the context menu, and the context menu above the notice', async () => {
    await page.setViewport(1200, 780);
    await page.evaluate(insertFixture);
    assert.deepEqual(await page.evaluate(stackMenusAndNotice), ['menupopup', 'context']);
  });

  await t.test('opens each dialog at its width', async (t) => {
    const cases = [
      { id: 'modal', wide: 510, narrow: 510 },
      { id: 'aboutDialog', wide: 490, narrow: 490 },
      { id: 'helpDialog', wide: 850, narrow: 846 },
      { id: 'resetDialog', wide: 520, narrow: 520 },
    ];
    for (const c of cases) {
      await t.test(c.id, async () => {
        const widths = [];
        for (const width of [1200, 900]) {
          await page.setViewport(width, 600);
          widths.push(await page.evaluate((id) => {
            const dialog = document.getElementById(id);
            dialog.showModal();
            const measured = dialog.getBoundingClientRect().width;
            dialog.close();
            return measured;
          }, c.id));
        }
        assert.deepEqual(widths, [c.wide, c.narrow]);
      });
    }
    await page.setViewport(1200, 780);
  });

  const noPrintMedia = engine === 'webkit' && 'WebDriver cannot lay the page out for print';
  await t.test('prints the title and the view, without chrome, controls or notice', { skip: noPrintMedia }, async () => {
    await page.evaluate(insertFixture);
    await page.evaluate(() => { document.getElementById('toast').style.display = 'block'; });
    await page.emulateMedia('print');
    const printed = await page.evaluate(readPrintStyles);
    await page.emulateMedia('screen');
    const screen = await page.evaluate(readPrintStyles);
    await page.evaluate(() => { document.getElementById('toast').style.display = ''; });

    assert.deepEqual(printed, {
      hidden: ['aside', '#menubar', 'footer', 'header .tools', '.toolbar', '.panel button', '#toast', '#breadcrumb'],
      title: 'block',
      flow: [['block', 'visible'], ['block', 'visible'], ['block', 'visible']],
      page: ['rgb(255, 255, 255)', 'rgb(0, 0, 0)'],
      metrics: 'grid',
      tileBorder: ['1px', '1px', '1px', '1px', 'rgb(221, 221, 221)'],
      unbroken: ['avoid', 'avoid'],
      shadow: 'none',
    });
    assert.deepEqual(screen.hidden, ['#breadcrumb'], 'on screen the chrome, controls and notice show again');
  });

  // As drawn, not as computed: a web view may ignore a select's colours and draw its platform's own.
  await t.test('draws selects like inputs, with an arrow in the text colour, in both appearances', async (t) => {
    const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'pennaro-select-'));
    const cases = [
      { appearance: 'light', panel: [255, 255, 255], line: [220, 227, 229], text: [32, 47, 54] },
      { appearance: 'dark', panel: [32, 46, 53], line: [53, 70, 78], text: [229, 236, 238] },
    ];
    for (const c of cases) {
      await t.test(c.appearance, async () => {
        await page.evaluate((dark) => document.body.classList.toggle('dark', dark), c.appearance === 'dark');
        const box = await page.evaluate(insertSelect);
        const file = path.join(folder, `${c.appearance}.png`);
        await page.screenshot(file);
        const middle = box.y + Math.floor(box.height / 2);
        const [border, , , , inside] = await pixelsOf(file, { x: box.x, y: middle, width: 5, height: 1 });
        const arrow = await pixelsOf(file, { x: box.x + box.width - 22, y: middle - 4, width: 16, height: 9 });
        // Screenshots may shift colours by a step or two.
        assert.ok(distance(border, c.line) < 8, `the line colour at its edge, not ${border}`);
        assert.ok(distance(inside, c.panel) < 8, `the panel colour inside, not ${inside}`);
        const nearest = Math.min(...arrow.map((pixel) => distance(pixel, c.text)));
        assert.ok(nearest < 40, `an arrow in the text colour near the right end (nearest ${nearest})`);
      });
    }
    await page.evaluate(() => document.body.classList.remove('dark'));
    await fs.rm(folder, { recursive: true, force: true });
  });

  await t.test('in the dark appearance swaps the variable colours and keeps the fixed ones', async () => {
    await page.evaluate(insertFixture);
    // [selector, property, light value, dark value]
    const cases = [
      ['body', 'color-scheme', 'light', 'dark'],
      ['body', 'background-color', 'rgb(244, 246, 247)', 'rgb(23, 33, 39)'],
      ['body', 'color', 'rgb(32, 47, 54)', 'rgb(229, 236, 238)'],
      ['.panel', 'background-color', 'rgb(255, 255, 255)', 'rgb(32, 46, 53)'],
      ['.panel', 'border-top-color', 'rgb(220, 227, 229)', 'rgb(53, 70, 78)'],
      ['aside', 'background-color', 'rgb(23, 45, 51)', 'rgb(16, 33, 39)'],
      ['.primary', 'background-color', 'rgb(8, 126, 112)', 'rgb(8, 126, 112)'],
      ['.primary', 'color', 'rgb(255, 255, 255)', 'rgb(255, 255, 255)'],
      ['.primary', 'border-top-color', 'rgb(8, 126, 112)', 'rgb(8, 126, 112)'],
      ['.logo', 'background-color', 'rgb(21, 157, 136)', 'rgb(21, 157, 136)'],
      ['.bar', 'background-color', 'rgb(21, 157, 136)', 'rgb(21, 157, 136)'],
      ['.bar.expense', 'background-color', 'rgb(215, 155, 101)', 'rgb(215, 155, 101)'],
      ['.progress span', 'background-color', 'rgb(21, 157, 136)', 'rgb(21, 157, 136)'],
      ['.nav.active', 'color', 'rgb(255, 255, 255)', 'rgb(255, 255, 255)'],
      ['.nav.active', 'box-shadow', 'rgb(72, 200, 173) 3px 0px 0px 0px inset', 'rgb(72, 200, 173) 3px 0px 0px 0px inset'],
    ];
    const read = () => page.evaluate((list) => list.map(([selector, property]) =>
      getComputedStyle(document.querySelector(selector)).getPropertyValue(property)), cases);
    const light = await read();
    await page.evaluate(() => document.body.classList.add('dark'));
    const dark = await read();
    await page.evaluate(() => document.body.classList.remove('dark'));
    assert.deepEqual(cases.map(([s, p], i) => [s, p, light[i], dark[i]]), cases);
  });

  await page.close();
});

// Shared pieces of the backup, restore, file intake, reset and sample data tests: the File menu and
// the file chooser as a user works them, backups received as downloads, dropped files, the notice,
// and init scripts that spy on what the page hands to the web view or pin its clock.
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

/** Opens the File menu and chooses its entry that carries `verb`. */
export async function fileMenu(session, verb) {
  await session.click('#menubar > details:nth-child(1) > summary');
  await session.click(`#menubar button[data-action="${verb}"]`);
}

/** The backup the File menu's entry downloads: { name, text }. */
export function takeBackup(session, timeout) {
  return session.download(() => fileMenu(session, 'backup'), timeout);
}

/** A file for the chooser: a name and its content (text, written as UTF-8, or bytes). */
export function file(name, content) {
  return { name, mimeType: 'application/octet-stream', buffer: Buffer.from(content) };
}

/**
 * Chooses `chosen` in the chooser that the File menu entry `verb` opens ("restore" or "import") and
 * waits until intake has ended and the page is usable again.
 */
export async function chooseThrough(session, verb, chosen, timeout) {
  await fileMenu(session, verb);
  await session.chooseFiles('#file', chosen);
  await untilIdle(session, timeout);
}

/** Waits until no file is being read and no reset runs: the main column takes input again. */
export function untilIdle(session, timeout) {
  return session.waitFor(() => !document.querySelector('body > main').inert, undefined, timeout);
}

/**
 * Init script: keeps the text of every notice as it comes up, in `shownNotices`, so that a test on
 * a busy machine still sees a notice that has hidden itself again before the test looked. It
 * watches the notice from the moment the parser has made it, before any script of the page runs:
 * start-up's own notices come before the document has finished loading.
 */
export function recordNotices() {
  window.shownNotices = [];
  new MutationObserver((changes, observer) => {
    const toast = document.getElementById('toast');
    if (!toast) return;
    observer.disconnect();
    new MutationObserver(() => {
      if (toast.style.display !== 'none') window.shownNotices.push(toast.textContent);
    }).observe(toast, { childList: true, characterData: true, subtree: true, attributes: true });
  }).observe(document, { childList: true, subtree: true });
}

/** Runs in the page: the text of the last notice shown since the last `dismissNotice`, '' for none. */
export function notice() {
  return window.shownNotices.at(-1) ?? '';
}

/**
 * Runs in the page: what the footer's status line says, and the last notice that came up since the
 * last `dismissNotice` (kept by `recordNotices`), in one look. A notice hides itself after a few
 * seconds, which a busy machine may spend before the test looks.
 */
export function statusAndShownNotice() {
  return { status: document.getElementById('status').textContent, notice: window.shownNotices.at(-1) ?? '' };
}

/** Runs in the page: takes the notice off the screen and out of the record, so that the next step starts without one. */
export function dismissNotice() {
  document.getElementById('toast').style.display = 'none';
  window.shownNotices = [];
}

/** Runs in the page: what a user sees of the ledger and the view, and what the footer says. */
export function screenState() {
  return {
    state: JSON.stringify(state),
    title: document.getElementById('title').textContent,
    status: document.getElementById('status').textContent,
  };
}

/**
 * Runs in the page: drops `files` ([name, text] pairs) onto the content area as the web view
 * delivers a drop, after a drag over it; returns whether the drag showed the highlight and
 * whether the drop's default was suppressed.
 */
export function dropFiles(files) {
  const transfer = new DataTransfer();
  for (const [name, text] of files) transfer.items.add(new File([text], name));
  const content = document.getElementById('content');
  const over = new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true });
  content.dispatchEvent(over);
  const highlighted = content.classList.contains('drop');
  const drop = new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true });
  content.dispatchEvent(drop);
  return { highlighted, overPrevented: over.defaultPrevented, dropPrevented: drop.defaultPrevented, after: content.classList.contains('drop') };
}

/**
 * Init script that runs several init scripts, each given as [source, argument]: at document start
 * no security policy of the page is in force yet, so their sources can be evaluated.
 */
export function initScripts(scripts) {
  for (const [source, argument] of scripts) (0, eval)(`(${source})`)(argument);
}

/** Combines init functions with their arguments, and the record of notices, into the options of one page. */
export function inits(...scripts) {
  return { init: initScripts, initArg: [[recordNotices], ...scripts].map(([fn, argument]) => [String(fn), argument]) };
}

/** Init script: keeps the media type of every blob the page turns into an address, in `blobTypes`. */
export function recordBlobTypes() {
  window.blobTypes = [];
  const create = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    window.blobTypes.push(blob.type);
    return create(blob);
  };
}

/**
 * Init script: the page's clock reads the local day kept in sessionStorage under "today"
 * ("YYYY-MM-DD", at 10:00 local time, then running on), so that a reload can move it.
 */
export function pinClock() {
  const day = sessionStorage.getItem('today');
  if (!day) return;
  const RealDate = Date;
  const [year, month, date] = day.split('-').map(Number);
  const offset = new RealDate(year, month - 1, date, 10).getTime() - RealDate.now();
  window.Date = class extends RealDate {
    constructor(...args) {
      if (args.length === 0) super(RealDate.now() + offset);
      else super(...args);
    }

    static now() {
      return RealDate.now() + offset;
    }
  };
}

/** A temporary folder for files too large to hand over in memory; removed when the test ends. */
export async function scratchFolder(t) {
  const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'pennaro-files-'));
  t.after(() => fs.rm(folder, { recursive: true, force: true }));
  return folder;
}

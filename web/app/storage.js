// ---- Persistence and the save queue ----------------------------------------------------------
// Persistence: the ledger is one record under the key "state" in the object store "data" of the
// IndexedDB database "TavoroPennaro". Every change is validated whole and written whole through an
// ordered save queue; the status line shows the outcome of the newest save only.

let db = null;                    // the open database connection
let storageBlocked = false;       // storage is unusable: every queued save fails without trying
let ready = false;                // start-up has finished; until then user actions are ignored
let busy = false;                 // a long operation runs; user actions are ignored, chrome is inert
let saveTail = Promise.resolve(); // the end of the save chain; each queued save starts after it
let revision = 0;                 // raised by every queued save and every whole-ledger replacement
let dirty = false;                // a change is accepted in memory and its write has not succeeded
let accepted = null;              // deep copy of the last ledger that passed validation

/**
 * A deep copy of a ledger. Plain objects and lists are copied directly, which is many times faster
 * than a structured clone of the whole ledger; any other value inside (only possible in fields
 * this program does not know, read back from storage) is copied by a structured clone.
 */
function deepCopy(value) {
  if (typeof value !== 'object' || value === null) return value;
  if (Array.isArray(value)) return value.map(deepCopy);
  if (Object.getPrototypeOf(value) !== Object.prototype) return structuredClone(value);
  // Spreading defines own properties, so even a field named "__proto__" stays a plain field.
  const copy = { ...value };
  for (const key in copy) {
    const field = copy[key];
    if (typeof field === 'object' && field !== null) copy[key] = deepCopy(field);
  }
  return copy;
}

// Two windows may hold the ledger at once. Beside "state" the store keeps a mark that every write
// changes; a write first compares it, in its own transaction, with the mark this page last read or
// wrote, so that it never replaces a ledger another window wrote meanwhile. A store without a mark
// (nothing written yet, or written before marks existed) counts as unchanged.
const writeMarkKey = 'writeMark';
let writeMark;                    // the mark this page last read or wrote, if any

/** Opens the database (creating the store on first run) and reads the stored ledger, if any. */
function openDB() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('TavoroPennaro', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('data');
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('Database blocked'));
    request.onsuccess = () => {
      db = request.result;
      db.onversionchange = versionChanged;
      try {
        const store = db.transaction('data', 'readonly').objectStore('data');
        const read = store.get('state');
        const mark = store.get(writeMarkKey);
        read.onerror = () => reject(read.error);
        mark.onerror = () => reject(mark.error);
        // Requests of one transaction end in order: the ledger has been read by now.
        mark.onsuccess = () => {
          writeMark = mark.result;
          resolve(read.result);
        };
      } catch (error) {
        // A database of this name without the store: fail the load rather than hang it.
        reject(error);
      }
    };
  });
}

/** Another connection asks to upgrade or delete the database: give it up for this page's life. */
function versionChanged() {
  db.close();
  storageBlocked = true;
  status('error');
  notify(t('error'));
}

/**
 * Another window wrote the ledger after this page last read or wrote it. Storage is given up as
 * after a version change; the change stays in memory. The notice is shown once the save step has
 * reported its own failure, so that it is the one that stays.
 */
function ledgerChangedElsewhere() {
  db.close();
  storageBlocked = true;
  status('error');
  setTimeout(() => notify(message(
    'El libro se cambió en otra ventana y este cambio no se guardó. Exporta una copia de seguridad y vuelve a abrir la aplicación.',
    'The ledger was changed in another window and this change was not saved. Export a backup and open the application again.')));
}

/** What `writeOnce` ends with when another window wrote the ledger meanwhile. */
const changedElsewhere = 'changed elsewhere';

/**
 * One write transaction: compares the mark, then puts a new mark and the snapshot. Resolves with
 * nothing once committed, `changedElsewhere`, or the error of a transaction that failed; rejects
 * with the exception that kept the transaction from starting.
 */
function writeOnce(snapshot) {
  return new Promise((resolve) => {
    const transaction = db.transaction('data', 'readwrite');
    const store = transaction.objectStore('data');
    const next = uid();
    let conflict = false;
    const mark = store.get(writeMarkKey);
    mark.onsuccess = () => {
      conflict = mark.result !== undefined && mark.result !== writeMark;
      if (conflict) {
        transaction.abort();
        return;
      }
      store.put(next, writeMarkKey);
      store.put(snapshot, 'state');
    };
    transaction.oncomplete = () => {
      writeMark = next;
      resolve();
    };
    transaction.onabort = transaction.onerror = () => {
      resolve(conflict ? changedElsewhere : transaction.error ?? new Error(t('error')));
    };
  });
}

/** How long a failed write waits before its one retry, in milliseconds. */
const writeRetryDelay = 250;

/**
 * Writes one snapshot; settles when the transaction has committed or failed. A failed transaction
 * is tried once more, since another window's program may have held the database file for a moment;
 * a ledger changed in another window is never overwritten.
 */
async function writeState(snapshot) {
  if (!db) throw new Error(t('error'));
  let failure = await writeOnce(snapshot);
  if (failure && failure !== changedElsewhere) {
    await new Promise((resume) => setTimeout(resume, writeRetryDelay));
    failure = await writeOnce(snapshot);
  }
  if (failure === changedElsewhere) {
    ledgerChangedElsewhere();
    throw new Error(t('error'));
  }
  if (failure) throw failure;
}

/**
 * The save step after every change: validates `state`, queues a snapshot for writing behind every
 * earlier save, and resolves true when this save's write succeeded, false otherwise. A change that
 * fails validation is undone by putting the last accepted ledger back. Never rejects.
 * `checked` says that the caller has just validated this very `state` as a whole and changed
 * nothing since (the entry form does, to keep the form open on a refusal): it is not checked twice.
 */
function persist(checked = false) {
  let snapshot;
  try {
    if (!checked) validate(state);
    snapshot = deepCopy(state);
  } catch {
    if (accepted) state = deepCopy(accepted);
    notify(t('invalid'));
    render();
    return Promise.resolve(false);
  }
  accepted = snapshot;
  const number = ++revision;
  dirty = true;
  status('saving');
  // The write serialises the whole ledger and blocks the page while it does, so it starts only
  // once the change has been painted. Only the newest save may report; an overtaken one is silent.
  const painted = afterPaint();
  const task = saveTail
    .then(() => painted)
    .then(() => {
      if (storageBlocked) throw new Error(t('error'));
      return writeState(snapshot);
    })
    .then(
      () => {
        if (number === revision) {
          dirty = false;
          status('saved');
        }
        return true;
      },
      () => {
        if (number === revision) {
          status('error');
          notify(t('error'));
        }
        return false;
      },
    );
  saveTail = task.then(() => undefined);
  return task;
}

/**
 * Settles once the next frame has been painted: a task queued from a frame callback runs after
 * that frame. A page that paints no frames (hidden or minimised) settles on a short timer instead.
 */
function afterPaint() {
  return new Promise((resolve) => {
    const fallback = setTimeout(resolve, 100);
    requestAnimationFrame(() => setTimeout(() => {
      clearTimeout(fallback);
      resolve();
    }, 0));
  });
}

/** Saves the changed ledger and redraws at once, before the write has finished; `checked` as for `persist`. */
function changed(checked = false) {
  const saved = persist(checked);
  render();
  return saved;
}

/** Marks the page busy: user actions are ignored and the menu bar, side bar and main column go inert. */
function setBusy(value) {
  busy = value;
  for (const region of document.querySelectorAll('body > nav#menubar, body > aside, body > main')) {
    region.inert = value;
  }
}

/**
 * Replaces the whole ledger (restore, reset). The new ledger is written once every queued save has
 * ended and is swapped in only after that write succeeded; on any failure nothing has changed.
 */
async function replaceData(d) {
  validate(d);
  await saveTail;
  await writeState(deepCopy(d));
  state = d;
  accepted = deepCopy(d);
  storageBlocked = false;
  dirty = false;
  revision += 1;
  resetView();
  status('saved');
  render();
  scrollStart();
}

// Leaving the page while a change is unwritten, or while a file is taken in or a reset runs, asks
// to stay. Start-up's read of the stored ledger has nothing to lose: it is busy before it is ready.
addEventListener('beforeunload', (event) => {
  if (!dirty && !(busy && ready)) return;
  event.preventDefault();
  event.returnValue = '';
});

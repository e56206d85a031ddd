// ---- File intake -----------------------------------------------------------------------------
// Files come in through the hidden input #file, opened by the restore and import actions, or are
// dropped onto the page. A backup file is restored after a question; any other file goes to the
// CSV import. The page stays busy from the first byte read until the ledger is written.

/**
 * The largest file read, in bytes (128 MiB): about 1300 bytes for each transaction of a ledger at
 * the transaction limit, where a transaction with short texts takes about 340 bytes of backup.
 */
const maxFileSize = 134217728;

/** "restore" or "import": how the next file chosen through #file is read ('' before any choice). */
let fileMode = '';

/** Opens the file chooser for a backup ("restore") or a CSV file ("import"). */
function chooseFile(mode) {
  const input = $('#file');
  fileMode = mode;
  input.accept = mode === 'restore' ? '.json' : '.csv';
  // An emptied input reports a change even when the same file is chosen again.
  input.value = '';
  input.click();
}

$('#file').addEventListener('change', (event) => {
  const [file] = event.target.files;
  if (file) readFile(file, fileMode);
});

/** Reads a file whole and restores it ("restore") or imports it (any other mode). Never raises. */
async function readFile(file, mode) {
  if (!ready || busy) return;
  setBusy(true);
  try {
    if (file.size > maxFileSize) throw new Error(t('invalid'));
    // UTF-8 always: a leading UTF-8 byte-order mark is dropped, malformed bytes become U+FFFD, and
    // no other byte-order mark switches the encoding.
    const text = new TextDecoder().decode(await file.arrayBuffer());
    if (mode === 'restore') await restoreBackup(text);
    else await importCSV(text);
  } catch (error) {
    notify(`${t('invalid')}: ${error.message}`);
  } finally {
    setBusy(false);
  }
}

/** Restores a backup text once it is a valid ledger and the user agrees. */
async function restoreBackup(text) {
  const value = validate(JSON.parse(text));
  if (!confirm(t('restoreConfirm'))) return;
  await replaceLedger(value);
  // In the restored ledger's language: its preferences are in force now.
  notify(t('saved'));
}

/**
 * Replaces the whole ledger and fails only when the ledger was not replaced. Once the new ledger
 * is written and swapped in, a failure while drawing it is reported to the console and the
 * replacement still counts as done.
 */
async function replaceLedger(d) {
  try {
    await replaceData(d);
  } catch (error) {
    if (state !== d) throw error;
    reportError(error);
  }
}

// Dropped files, where the web view hands file drags to the page. While files are dragged over it,
// the content area shows the drop highlight.
document.addEventListener('dragover', (event) => {
  if (!Array.from(event.dataTransfer?.types ?? []).includes('Files')) return;
  event.preventDefault();
  $('#content').classList.add('drop');
});

document.addEventListener('dragleave', (event) => {
  // A related target means the pointer only moved to another element of the page.
  if (!event.relatedTarget) $('#content').classList.remove('drop');
});

document.addEventListener('drop', (event) => {
  event.preventDefault();
  $('#content').classList.remove('drop');
  if ($('#resetDialog').open) return;
  const file = event.dataTransfer?.files[0];
  if (file) readFile(file, file.name.toLowerCase().endsWith('.json') ? 'restore' : 'import');
});

// ---- JSON backup -----------------------------------------------------------------------------
// The backup is the ledger held in memory, preferences and fields this program does not know
// included, as one JSON text. It is the rescue road when storage fails, so it never reads storage.

/**
 * The backup text of a ledger: two spaces per level, one member or element per line, ": " after a
 * name, "[]" for an empty list, no line end after the closing brace. The engine's JSON writer
 * escapes exactly what JSON requires (quote, backslash, the control characters, unpaired
 * surrogates as lower-case \uXXXX), writes every other character as it is, the slash included,
 * and leaves out members whose value is absent.
 */
function backupText(d) {
  return JSON.stringify(d, null, 2);
}

function backup() {
  download(`pennaro-backup-${date()}.json`, backupText(state), 'application/json');
}

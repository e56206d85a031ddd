// ---- Start-up --------------------------------------------------------------------------------
// The last statement of the application script: loads the stored ledger, or keeps the defaults
// on a first run, then draws the page and asks the host for the version.

/** Settles once the parser has finished the document, and with it every script element. */
function documentParsed() {
  if (document.readyState !== 'loading') return Promise.resolve();
  return new Promise((resolve) => document.addEventListener('DOMContentLoaded', resolve, { once: true }));
}

(async function start() {
  setBusy(true);
  status('loading');
  const parsed = documentParsed();
  try {
    const stored = await openDB();
    if (stored !== undefined) state = validate(stored);
    accepted = deepCopy(state);
    status('saved');
  } catch {
    // The stored record stays untouched; the page works in memory until a whole-ledger replacement.
    storageBlocked = true;
    accepted = deepCopy(state);
    notify(t('error'));
    status('error');
  }
  // The user guide's script, which comes after this one, adds the Help menu's word for the guide:
  // the first render waits until every script of the document has run, however late one arrives.
  await parsed;
  ready = true;
  setBusy(false);
  render();
  loadDistributionVersion();
})();

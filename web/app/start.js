// ---- Start-up --------------------------------------------------------------------------------
// The last statement of the application script: loads the stored ledger, or keeps the defaults
// on a first run, then draws the page and asks the host for the version.
(async function start() {
  setBusy(true);
  status('loading');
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
  ready = true;
  setBusy(false);
  render();
  loadDistributionVersion();
})();

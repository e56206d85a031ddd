// ---- Settings view ---------------------------------------------------------------------------
// The five preferences kept in the ledger, then the backup and CSV entry points. Built afresh from
// `state.settings` at every render; the selects are handled by the field change handler.

function settingsRow(label, control) {
  return `<div class="settingsrow"><strong>${esc(label)}</strong>${control}</div>`;
}

function settings() {
  const preferences = state.settings;
  const currencyNames = new Intl.DisplayNames([lang()], { type: 'currency' });
  const rows = settingsRow(t('language'), select('language', [['auto', t('auto')], ['es', 'Español'], ['en', 'English']], preferences.lang))
    + settingsRow(t('theme'), select('appearance', worded(['auto', 'light', 'dark']), preferences.theme))
    + settingsRow(t('currency'), select('currency', currencyList.map((code) => [code, `${code} \u2014 ${currencyNames.of(code)}`]), preferences.currency))
    + `<p class="muted small">${esc(message(
      'Moneda única de contabilidad. Cambiarla no convierte los importes. Se conservan hasta dos decimales, incluso en monedas sin fracción habitual.',
      'Single accounting currency. Changing it does not convert amounts. Up to two decimal places are retained, even for currencies normally without fractional units.'))}</p>`
    + settingsRow(message('Formato regional', 'Regional format'),
      select('region', [['auto', `${t('auto')} (${systemLocale()})`], ...regionNames()], preferences.region || 'auto'))
    + settingsRow(t('date'), select('dateFormat',
      [['auto', t('auto')], ['dmy', 'DD/MM/YYYY'], ['mdy', 'MM/DD/YYYY'], ['iso', 'YYYY-MM-DD']], preferences.dateFormat || 'auto'));
  const backup = `<div class="toolbar">${button('backup', 'backup', 'primary', 'download')}${button('restore', 'restore')}</div>`
    + `<p class="muted">${esc(message('La copia JSON contiene todos los datos y preferencias. Guárdala en un lugar seguro.',
      'The JSON backup contains all data and preferences. Keep it somewhere safe.'))}</p>`;
  const csv = `<p class="muted">${esc(t('csvHelp'))}</p>${button('import', 'import')} ${button('export', 'exportAll')}`;
  return panel('settings', rows) + panel('backup', backup) + panel('import', csv) + dataPanel();
}

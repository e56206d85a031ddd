// ---- Field changes ---------------------------------------------------------------------------
// One listener for the change events of the document. The five preference selects write the
// ledger's settings and save at once; the month picker, the transaction filters and the report
// mode change only the view state. Either way the selection is emptied and the page redrawn.

const monthPattern = /^\d{4}-(0[1-9]|1[0-2])$/;

/** Sets a preference in place and saves; the save step undoes a value that fails validation. */
function setPreference(key, value) {
  state.settings[key] = value;
  persist();
}

/**
 * The effect of a change, by the id of the field. An effect that returns false has ended the
 * handling itself: nothing is cleared or redrawn after it.
 */
const fieldChanges = {
  period: (value) => {
    // An emptied field or the year 0000 keeps the period; the redraw shows it again.
    if (monthPattern.test(value) && Number(value.slice(0, 4)) >= 1) period = value;
  },
  filterType: (value) => { filterType = value; },
  filterAccount: (value) => { filterAccount = value; },
  reportMode: (value) => { reportYear = value === 'year'; },
  language: (value) => setPreference('lang', value),
  appearance: (value) => setPreference('theme', value),
  currency: (value) => {
    if (!currencyList.includes(value)) return false;
    if (state.accounts.length > 0 && !confirm(message('Cambiar la moneda no convierte los importes existentes. ¿Continuar?',
      'Changing currency does not convert existing amounts. Continue?'))) {
      // The redraw puts the stored currency back into the select.
      render();
      return false;
    }
    setPreference('currency', value);
  },
  region: (value) => {
    if (validRegion(value)) setPreference('region', value);
  },
  dateFormat: (value) => setPreference('dateFormat', value),
};

document.addEventListener('change', (event) => {
  if (!ready || busy) return;
  const id = event.target.id;
  // Row checkboxes and the select-all box have their own handler; their ids are not in the table.
  if (!Object.hasOwn(fieldChanges, id)) return;
  if (fieldChanges[id](event.target.value) === false) return;
  selected.clear();
  render();
});

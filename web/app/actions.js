// ---- Action dispatcher -----------------------------------------------------------------------
// The action dispatcher. Buttons and menu entries carry an action string "verb[:argument[:id]]";
// `action` splits it and runs the verb's effect, only once start-up has ended and while the page
// is not busy.

/** The effect of a verb that comes with a later part of the program: until then it does nothing. */
function notYetAvailable() {}

const verbs = {
  manual: notYetAvailable,       // opens the user guide
  about: notYetAvailable,        // opens the about dialog
  nav: navigate,
  add: notYetAvailable,          // entry form for a new record of the collection
  edit: notYetAvailable,         // entry form on the record
  duplicate: notYetAvailable,    // entry form filled from the record, saved as a new one
  delete: notYetAvailable,       // removes the record after the in-use rule and a confirmation
  sort: sortBy,
  clear: clearSelection,
  deleteSelected,
  export: notYetAvailable,       // CSV export of the transactions view's list
  exportAll,
  exportReport,
  print: printReport,
  backup,
  restore: () => chooseFile('restore'),
  import: () => chooseFile('import'),
  apply,
  demo,
  resetData: showReset,
};

function action(s) {
  if (!ready || busy) return;
  const [verb, argument, id] = String(s).split(':');
  // An unknown verb does nothing.
  if (!Object.hasOwn(verbs, verb)) return;
  verbs[verb](argument, id);
}

/** Shows a view, also when it is already shown (which still empties the selection and scrolls). */
function navigate(view) {
  if (Object.hasOwn(views, view)) openView(view);
}

/** The same column reverses the direction; another column starts ascending. The selection stays. */
function sortBy(column) {
  if (column === sort) ascending = !ascending;
  else {
    sort = column;
    ascending = true;
  }
  render();
}

function clearSelection() {
  selected.clear();
  render();
}

/** Removes every selected transaction once the user confirms; the save step checks the result. */
function deleteSelected() {
  if (!confirm(t('confirm'))) return;
  state.transactions = state.transactions.filter((transaction) => !selected.has(transaction.id));
  selected.clear();
  changed();
}

/** Prints the reports view, switching to it first when another view is shown. */
function printReport() {
  if (page !== 'reports') openView('reports');
  print();
}

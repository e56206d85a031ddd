// ---- Action dispatcher -----------------------------------------------------------------------
// The action dispatcher. Buttons and menu entries carry an action string "verb[:argument[:id]]";
// `action` splits it and runs the verb's effect, only once start-up has ended and while the page
// is not busy.

const verbs = {
  manual: () => showHelp(),      // the user guide comes with help.js, which loads after this script
  about: showAbout,
  nav: navigate,
  add: (collection) => modal(collection),
  edit: (collection, id) => modal(collection, id),
  duplicate: (collection, id) => modal(collection, id, true),
  delete: remove,
  sort: sortBy,
  clear: clearSelection,
  deleteSelected,
  export: exportView,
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

/**
 * Prints the reports view, switching to it first when another view is shown. The print dialog opens
 * once the page has been drawn, so that it never stands over the view the user left or over the
 * menu the action was chosen from.
 */
function printReport() {
  if (page !== 'reports') openView('reports');
  afterDrawn(() => print());
}

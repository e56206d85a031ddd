// ---- Input events ----------------------------------------------------------------------------
// The page's input handlers: clicks on anything that carries an action string, the keyboard
// shortcuts, the row context menu, the double click on a transaction row, and the fixed wiring of
// the header buttons and the entry form's buttons.

function removeContextMenu() {
  document.querySelector('body > .context')?.remove();
}

function isOpen(selector) {
  return $(selector)?.open === true;
}

function runAction(s) {
  try {
    action(s);
  } catch (error) {
    notify(error.message);
  }
}

// Attached after the menu bar's own click listener, so an open menu has closed when the action runs.
// A choice from the row context menu closes the menu and runs once that has been drawn: the
// question a deletion asks must not stand over the menu it came from.
document.addEventListener('click', (event) => {
  const carrier = event.target.closest?.('[data-action]');
  const fromContextMenu = Boolean(carrier?.closest('body > .context'));
  removeContextMenu();
  if (!carrier) return;
  if (fromContextMenu) afterDrawn(() => runAction(carrier.dataset.action));
  else runAction(carrier.dataset.action);
});

// Modifier shortcuts while no form is open, by lower-case key.
const shortcuts = {
  n: () => verbs.add('transactions'),
  f: () => {
    openView('transactions');
    $('#query')?.focus();
  },
  e: () => (page === 'transactions' ? verbs.export() : verbs.exportAll()),
  ',': () => openView('settings'),
};

document.addEventListener('keydown', (event) => {
  if (!ready || busy || isOpen('#resetDialog')) return;
  const key = event.key.toLowerCase();
  const formOpen = isOpen('#modal');
  const modifier = event.ctrlKey || event.metaKey;
  if (key === 'f1') {
    event.preventDefault();
    if (!formOpen && !isOpen('#aboutDialog') && !isOpen('#helpDialog')) verbs.manual();
    return;
  }
  if (isOpen('#aboutDialog') || isOpen('#helpDialog')) return;
  if (modifier && key === 's' && formOpen) {
    event.preventDefault();
    $('#form').requestSubmit();
  } else if (modifier && !formOpen && Object.hasOwn(shortcuts, key)) {
    event.preventDefault();
    shortcuts[key]();
  } else if (key === 'delete' && !formOpen && selected.size > 0 && !event.target.closest?.('input, select, textarea')) {
    action('deleteSelected');
  } else if (key === 'escape') {
    removeContextMenu();
  }
});

// Right click on a transaction row: a menu of edit, duplicate and delete at the pointer.
document.addEventListener('contextmenu', (event) => {
  const row = event.target.closest?.('[data-row]');
  if (!row) return;
  event.preventDefault();
  removeContextMenu();
  const id = row.dataset.row;
  const menu = document.createElement('div');
  menu.className = 'context';
  menu.innerHTML = button('edit', `edit:transactions:${id}`)
    + button('duplicate', `duplicate:transactions:${id}`)
    + button('delete', `delete:transactions:${id}`, 'danger');
  // Outside the content area and the regions that go inert, so neither a render nor busy affects it.
  document.body.append(menu);
  // Opens at the pointer, pushed left or up to stay 5 px inside the window, never past its top left.
  menu.style.left = `${Math.max(0, Math.min(event.clientX, innerWidth - menu.offsetWidth - 5))}px`;
  menu.style.top = `${Math.max(0, Math.min(event.clientY, innerHeight - menu.offsetHeight - 5))}px`;
});

// Double click on a transaction row, but not on its checkbox or buttons, edits the transaction.
document.addEventListener('dblclick', (event) => {
  const row = event.target.closest?.('[data-row]');
  if (row && !event.target.closest('button, input')) action(`edit:transactions:${row.dataset.row}`);
});

$('#new').addEventListener('click', () => action('add:transactions'));

// Switches between light and dark; from "auto" it sets the opposite of the appearance in force.
$('#theme').addEventListener('click', () => {
  if (!ready || busy) return;
  state.settings.theme = document.body.classList.contains('dark') ? 'light' : 'dark';
  changed();
});

for (const selector of ['#close', '#cancel']) $(selector).addEventListener('click', () => $('#modal').close());

$('#form').addEventListener('submit', (event) => {
  event.preventDefault();
  if (!modalSave) return;
  try {
    modalSave();
  } catch (error) {
    notify(error.message);
  }
});

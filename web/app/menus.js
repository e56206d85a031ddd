// ---- Menu bar --------------------------------------------------------------------------------
// The application menu bar: four groups of entries, each entry a button that carries an action
// string. A group opens and closes by the native toggle of its details element; the listeners
// below close menus on an outside click, on choosing an entry and on Escape.

/** The groups in bar order: [Spanish label, English label, entries]; each entry [word, action, shortcut]. */
function menuGroups() {
  const viewEntries = Object.keys(views)
    .filter((key) => key !== 'settings')
    .map((key) => [key, `nav:${key}`, '']);
  return [
    ['Archivo', 'File', [
      ['new', 'add:transactions', 'Ctrl+N'],
      ['import', 'import', ''],
      ['export', 'exportAll', 'Ctrl+E'],
      ['backup', 'backup', ''],
      ['restore', 'restore', ''],
    ]],
    ['Ver', 'View', viewEntries],
    ['Herramientas', 'Tools', [
      ['settings', 'nav:settings', 'Ctrl+,'],
      ['print', 'print', ''],
    ]],
    ['Ayuda', 'Help', [
      ['manual', 'manual', 'F1'],
      ['about', 'about', ''],
    ]],
  ];
}

/** Rebuilds the menu bar in the interface language, with every menu closed. */
function renderMenus() {
  $('#menubar').innerHTML = menuGroups()
    .map(([es, en, entries]) => `<details class="appmenu"><summary>${esc(message(es, en))}</summary>`
      + `<div class="menupopup">${entries.map(menuEntry).join('')}</div></details>`)
    .join('');
}

function menuEntry([word, action, shortcut]) {
  return `<button data-action="${esc(action)}"><span>${esc(t(word))}</span><kbd>${esc(shortcut)}</kbd></button>`;
}

function openMenus() {
  return document.querySelectorAll('.appmenu[open]');
}

// Registered before the action click listener, so an open menu has closed when its entry's action
// runs. A click outside a menu closes it; a click on anything that carries an action closes all.
document.addEventListener('click', (event) => {
  const choseAction = Boolean(event.target.closest?.('[data-action]'));
  for (const menu of openMenus()) {
    if (choseAction || !menu.contains(event.target)) menu.open = false;
  }
});

// Escape closes every menu, whatever the ready and busy flags say.
document.addEventListener('keydown', (event) => {
  if (event.key === 'Escape') for (const menu of openMenus()) menu.open = false;
});

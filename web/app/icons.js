// ---- Icons -----------------------------------------------------------------------------------
// The icon table: outline drawings on a 24 by 24 grid, stroked by the style sheet. Its key set is
// also the vocabulary of category symbols that validation accepts.

const icons = {
  summary: 'M3 3h7v7H3z M14 3h7v7h-7z M3 14h7v7H3z M14 14h7v7h-7z',
  transactions: 'M3 7h17l-4-4 M20 7l-4 4 M21 17H4l4-4 M4 17l4 4',
  accounts: 'M3 5h16v15H3z M3 5l13-3 M15 10h6v6h-6z',
  budgets: 'M12 2v10h10 M10 3a9 9 0 1 0 11 11',
  goals: 'M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20 M12 7a5 5 0 1 0 0 10 5 5 0 0 0 0-10 M12 12h.01',
  recurring: 'M3 11a9 9 0 0 1 15-6l3 3 M21 3v5h-5 M21 13a9 9 0 0 1-15 6l-3-3 M3 21v-5h5',
  reports: 'M3 3v18h18 M7 16v-5 M12 16V6 M17 16v-8',
  categories: 'M3 3h9l9 9-9 9-9-9z M7 7h.01',
  settings: 'M12 3v3 M12 18v3 M3 12h3 M18 12h3 M5 5l2 2 M17 17l2 2 M5 19l2-2 M17 7l2-2 M12 7a5 5 0 1 0 0 10 5 5 0 0 0 0-10',
  plus: 'M12 5v14 M5 12h14',
  moon: 'M20 15A9 9 0 0 1 9 4a9 9 0 1 0 11 11',
  sun: 'M12 2v2 M12 20v2 M2 12h2 M20 12h2 M5 5l2 2 M17 17l2 2 M5 19l2-2 M17 7l2-2 M12 7a5 5 0 1 0 0 10 5 5 0 0 0 0-10',
  download: 'M12 3v12 M7 10l5 5 5-5 M3 16v5h18v-5',
  edit: 'M4 20l5-1L21 7l-4-4L5 15z',
  trash: 'M3 6h18 M9 6V3h6v3 M6 6l1 15h10l1-15',
  search: 'M10 3a7 7 0 1 0 0 14 7 7 0 0 0 0-14 M15 15l6 6',
};

/** Markup of one icon; a key that is not the table's own draws the `summary` icon. */
function icon(k) {
  const path = Object.hasOwn(icons, k) ? icons[k] : icons.summary;
  return `<svg aria-hidden="true" viewBox="0 0 24 24"><path d="${path}"/></svg>`;
}

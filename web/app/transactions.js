// ---- Transactions view and selection ------------------------------------------------------------
// The month's transactions through a type filter, an account filter and a free-text search, sorted
// by a column of the table head, with row checkboxes for deleting a selection. Typing a search and
// ticking a box redraw only the parts of the view they change, so the focus stays where it was.

/** The transaction table's columns, in order; each is also its word key and its sort key. */
const tableColumns = ['date', 'description', 'category', 'account', 'amount'];

/**
 * The text a transaction is searched by: its own texts, its names and its stored date. `names`
 * gives the display names of a category and of an account id (see `nameLookups`).
 */
function haystack(x, names) {
  return [
    x.description,
    x.type === 'transfer' ? names.transfer : names.category(x.category),
    names.account(x.account),
    // Only a transfer touches its destination; a leftover one on income or expense is ignored.
    x.type === 'transfer' && x.destination ? names.account(x.destination) : '',
    x.notes,
    x.date,
  ].join(' ').toLowerCase();
}

/**
 * `fn` with its answers kept for as long as the function returned is in use: the rows of a table
 * repeat the same few names and days. Made afresh for each list or table, so nothing outlives it.
 */
function remembered(fn) {
  const answers = new Map();
  return (key) => {
    let answer = answers.get(key);
    if (answer === undefined) {
      answer = fn(key);
      answers.set(key, answer);
    }
    return answer;
  };
}

/** The display names a list or a table looks up, each once per id: categories, accounts, the transfer word. */
function nameLookups() {
  return { category: remembered(catname), account: remembered(accname), transfer: t('transfer') };
}

/** Whether a transaction is listed under an account: its own, or a transfer's destination. */
function touches(x, id) {
  return x.account === id || (x.type === 'transfer' && x.destination === id);
}

/** The sort key of a transaction for a column; a transfer's empty category sorts as "—". */
function sortKey(x, column, names) {
  switch (column) {
    case 'description': return x.description;
    case 'category': return names.category(x.category);
    case 'account': return names.account(x.account);
    case 'amount': return x.amount;
    default: return x.date;
  }
}

/**
 * The account filter of the view. One whose account has left the ledger (deleted, or not in a
 * restored backup) is dropped, so the view lists every account and its select shows All.
 */
function accountFilter() {
  if (filterAccount && !acc(filterAccount)) filterAccount = '';
  return filterAccount;
}

/**
 * The list of the transactions view: the selected month, through both filters and the search,
 * sorted by the column `sort`. The sort is stable and a descending order negates the comparison,
 * so equal keys keep stored order both ways. Keys are taken once per transaction, not per
 * comparison, and one collator serves the whole sort.
 */
function filtered() {
  const needle = query.toLowerCase();
  const names = nameLookups();
  const account = accountFilter();
  const kept = byperiod(period).filter((x) => (!filterType || x.type === filterType)
    && (!account || touches(x, account))
    && (!needle || haystack(x, names).includes(needle)));
  const direction = ascending ? 1 : -1;
  const keyed = kept.map((x) => [sortKey(x, sort, names), x]);
  keyed.sort(sort === 'amount' ? (a, b) => direction * (a[0] - b[0]) : textOrder(direction));
  return keyed.map((pair) => pair[1]);
}

/**
 * The locale-sensitive comparison of the web view's default locale, as `localeCompare` without
 * arguments gives it. Dates are fixed-width digit text, which every locale collates digit by
 * digit, so for the date column it equals the plain code-unit order and is taken from that.
 */
function textOrder(direction) {
  if (sort === 'date') return (a, b) => direction * (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0);
  const collator = new Intl.Collator();
  return (a, b) => direction * collator.compare(a[0], b[0]);
}

/**
 * The transaction table of `xs`: full with checkboxes, sort buttons and edit buttons, or compact.
 * A table may hold a year of rows, so what rows share is worked out once per table (see `rowMaker`).
 */
function table(xs, full = true) {
  if (xs.length === 0) return empty();
  const row = rowMaker(full);
  let rows = '';
  for (let i = 0; i < xs.length; i++) rows += row(xs[i]);
  return `<div class="tablewrap"><table><thead><tr>${tableHead(xs, full)}</tr></thead><tbody>${rows}</tbody></table></div>`;
}

function tableHead(xs, full) {
  if (!full) return tableColumns.map((column) => `<th>${esc(t(column))}</th>`).join('');
  const all = xs.every((x) => selected.has(x.id));
  const arrow = ascending ? '\u2191' : '\u2193';
  return `<th><input type="checkbox" id="selectAll" aria-label="${esc(message('Seleccionar todos', 'Select all'))}"${all ? ' checked' : ''}></th>`
    + tableColumns.map((column) => `<th><button data-action="sort:${column}">${esc(t(column))} ${column === sort ? arrow : ''}</button></th>`).join('')
    + '<th></th>';
}

/**
 * The function that makes the markup of one body row of a table. The cell texts of names, dates
 * and words are escaped once per table, and the edit button is made once, by `button`, around a
 * mark where each row puts its escaped id (escaping the action escapes only the id in it).
 */
function rowMaker(full) {
  const category = remembered((id) => esc(catname(id)));
  const account = remembered((id) => esc(accname(id)));
  const day = remembered((text) => esc(fmtdate(text)));
  const transfer = esc(t('transfer'));
  const amount = moneyFormat();
  const [editStart, editEnd] = full ? button('edit', 'edit:transactions:\0', '', 'edit').split('\0') : [];
  return (x) => {
    const id = esc(x.id);
    const description = esc(x.description);
    const type = x.type;
    const sign = type === 'income' ? '<td class="positive">+' : type === 'expense' ? '<td class="negative">\u2212' : '<td class="">';
    const cells = `<td>${day(x.date)}</td><td>${description}</td>`
      + (type === 'transfer'
        ? `<td>${transfer}</td><td>${account(x.account)} \u2192 ${account(x.destination)}</td>`
        : `<td>${category(x.category)}</td><td>${account(x.account)}</td>`)
      + `${sign}${esc(amount(x.amount))}</td>`;
    if (!full) return `<tr data-row="${id}">${cells}</tr>`;
    return `<tr data-row="${id}"><td><input type="checkbox" aria-label="${description}" data-select="${id}"${selected.has(x.id) ? ' checked' : ''}></td>`
      + `${cells}<td>${editStart}${id}${editEnd} </td></tr>`;
  };
}

/** The totals line: how many are listed, and their income minus their expenses. */
function totalsText(xs) {
  return `${xs.length} \u00b7 ${t('saving')}: ${money(sum(xs, 'income') - sum(xs, 'expense'))}`;
}

/** The selection bar: the count of every selected id, listed or not, and its two buttons. */
function selectionHTML() {
  if (selected.size === 0) return '';
  return `${selected.size} ${esc(t('selected'))} ${button('delete', 'deleteSelected', 'danger')}${button('clear', 'clear')}`;
}

/** The transactions view. */
function transactions() {
  const xs = filtered();
  const types = [['', t('all')], ...['income', 'expense', 'transfer'].map((type) => [type, t(type)])];
  return `<div class="toolbar">${monthPicker()}`
    + `<input id="query" type="text" aria-label="${esc(t('search'))}" placeholder="${esc(t('search'))}" value="${esc(query)}">`
    + select('filterType', types, filterType)
    + select('filterAccount', [['', t('all')], ...accountOptions()], accountFilter())
    + `<span class="spacer"></span>${button('import', 'import')}${button('export', 'export', '', 'download')}</div>`
    + `<div id="selection" class="toolbar">${selectionHTML()}</div>`
    + `<div id="transactionTable">${table(xs)}</div>`
    + `<p id="totals" class="muted small">${esc(totalsText(xs))}</p>`;
}

// Typing a search redraws the table, the selection bar and the totals line only: the box keeps the
// focus and the caret. There is no readiness test here: while busy the main area is inert.
document.addEventListener('input', (event) => {
  if (event.target.id !== 'query') return;
  query = event.target.value;
  selected.clear();
  const xs = filtered();
  $('#transactionTable').innerHTML = table(xs);
  $('#selection').innerHTML = '';
  $('#totals').textContent = totalsText(xs);
});

// Ticking a row or the select-all box. These are tried before any other change handling, which
// never sees them.
document.addEventListener('change', (event) => {
  const box = event.target;
  const row = box.dataset?.select;
  if (!row && box.id !== 'selectAll') return;
  event.stopImmediatePropagation();
  if (!ready || busy) return;
  if (row) {
    if (box.checked) selected.add(row);
    else selected.delete(row);
    $('#selection').innerHTML = selectionHTML();
    const all = $('#selectAll');
    if (all) all.checked = filtered().every((x) => selected.has(x.id));
  } else {
    for (const x of filtered()) {
      if (box.checked) selected.add(x.id);
      else selected.delete(x.id);
    }
    render();
  }
});

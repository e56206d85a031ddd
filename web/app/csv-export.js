// ---- CSV export ----------------------------------------------------------------------------------
// Transactions leave the program as a CSV file that spreadsheets open directly and the import reads
// back: UTF-8 with a byte-order mark, CR LF between lines, every cell quoted, accounts and
// categories by name, amounts with two decimals and a point.

const csvColumns = ['date', 'type', 'account', 'category', 'description', 'amount', 'destination', 'notes'];

/**
 * Texts a spreadsheet would take for a formula: a leading =, +, - or @ after any white space, or a
 * leading tab, CR or LF. Leading apostrophes are looked through, so that a text which already
 * starts with the guard's apostrophe is guarded again and the import's removal of one apostrophe
 * gives every text back exactly.
 */
const formulaLead = new RegExp(`^'*(?:[\\t\\r\\n]|[${whiteSpaceClass}]*[=+\\-@])`);

function formulaLike(text) {
  return formulaLead.test(text);
}

/** One quoted cell; an apostrophe in front keeps a spreadsheet from running a formula-like text. */
function csvcell(value) {
  let text = value == null ? '' : String(value);
  if (formulaLike(text)) text = `'${text}`;
  if (text.includes('"')) text = text.replaceAll('"', '""');
  return `"${text}"`;
}

/** Hundredths as currency units with exactly two decimals: 250 gives "2.50". */
function amountText(amount) {
  return `${Math.floor(amount / 100)}.${twoDigits(amount % 100)}`;
}

/** Writes `list` as a CSV file named after today. Reads the ledger in memory and changes nothing. */
function exportCSV(list) {
  // Names are looked up through maps built once, so a long list against many accounts stays linear.
  const accountNames = new Map(state.accounts.map((account) => [account.id, account.name || missingName]));
  const categoryNames = new Map(state.categories.map((category) => [category.id, categoryLabel(category)]));
  const lines = [csvColumns.map(csvcell).join(',')];
  for (const x of list) {
    lines.push([
      x.date,
      x.type,
      accountNames.get(x.account) ?? missingName,
      x.type === 'transfer' ? '' : categoryNames.get(x.category) ?? missingName,
      x.description,
      amountText(x.amount),
      // A record without a destination is written as empty, as its duplicate key reads it.
      x.destination ? accountNames.get(x.destination) ?? missingName : '',
      x.notes,
    ].map(csvcell).join(','));
  }
  download(`pennaro-${date()}.csv`, `\ufeff${lines.join('\r\n')}`, 'text/csv;charset=utf-8');
}

/** The transactions of the reports view's period: its month, or that month's year in year mode. */
function exportReport() {
  exportCSV(byperiod(reportYear ? period.slice(0, 4) : period));
}

function exportAll() {
  exportCSV(state.transactions);
}

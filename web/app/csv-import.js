// ---- CSV import ----------------------------------------------------------------------------------
// Turns the rows of a CSV file of transactions into new transactions. All or nothing: the file is
// checked whole on a working copy, accounts and categories it names are found or created there,
// rows already in the ledger or repeated in the file are flagged, the user answers two questions,
// and the ledger is replaced only after the result has been written to storage in one write.

const csvRequired = ['date', 'type', 'account', 'category', 'description', 'amount'];
const importColor = '#159d88';

/** The duplicate key of a transaction: its fields but the id. An absent destination or notes reads as empty. */
function txKey(x) {
  return JSON.stringify([x.date, x.type, x.account, x.category, x.description, x.amount, x.destination ?? '', x.notes ?? '']);
}

/** A cell as it was before the export's formula guard put an apostrophe in front of it. */
function unguard(cell) {
  return cell.charCodeAt(0) === 39 && formulaLike(cell.slice(1)) ? cell.slice(1) : cell;
}

/** Adds `id` to the list of ids under `name`. */
function indexName(index, name, id) {
  const ids = index.get(name);
  if (ids) ids.push(id);
  else index.set(name, [id]);
}

/**
 * The id of the account named exactly `name` in `draft`, which gets a new bank account when none
 * has the name. `index` maps each name to the ids of its accounts and follows what is appended.
 */
function findAccount(name, draft, index) {
  if (blank(name) || name.length > maxText) throw new Error(t('invalid'));
  const ids = index.get(name);
  if (ids && ids.length > 1) throw new Error(message(`Nombre de cuenta ambiguo: ${name}`, `Ambiguous account name: ${name}`));
  if (ids) return ids[0];
  const account = { id: uid(), name, kind: 'bank', initial: 0 };
  draft.accounts.push(account);
  index.set(name, [account.id]);
  return account.id;
}

/** The id of the category of `type` whose name or English name is `text`; a new one when none is. */
function findCategory(text, type, draft, index) {
  if (blank(text)) throw new Error(t('invalid'));
  const ids = index[type].get(text);
  if (ids && ids.length > 1) throw new Error(message(`Categoría ambigua: ${text}`, `Ambiguous category: ${text}`));
  if (ids) return ids[0];
  const category = { id: uid(), name: text, type, color: importColor, symbol: 'categories' };
  draft.categories.push(category);
  index[type].set(text, [category.id]);
  return category.id;
}

function accountIndex(accounts) {
  const index = new Map();
  for (const account of accounts) indexName(index, account.name, account.id);
  return index;
}

/** Per type, each name and English name to the categories that carry it (once per category). */
function categoryIndex(categories) {
  const index = { income: new Map(), expense: new Map() };
  for (const category of categories) {
    const names = index[category.type];
    if (!names) continue;
    indexName(names, category.name, category.id);
    if (typeof category.en === 'string' && category.en !== category.name) indexName(names, category.en, category.id);
  }
  return index;
}

/** The column positions of a header row; refuses repeated names and missing required ones. */
function csvHeader(names) {
  const columns = new Map();
  for (let i = 0; i < names.length; i++) {
    if (columns.has(names[i])) throw new Error(t('invalid'));
    columns.set(names[i], i);
  }
  if (!csvRequired.every((name) => columns.has(name))) throw new Error(t('invalid'));
  return columns;
}

/**
 * Checks the file `text` against the ledger `from` without changing either: the working copy
 * `draft` with the accounts and categories the file needs, one pending record per data row with its
 * duplicate flag, and the number of rows flagged. Raises the message of the first fault.
 */
function prepareCSV(text, from = state) {
  const rows = parseCSV(text);
  if (rows.length === 0) throw new Error(t('invalid'));
  const columns = csvHeader(rows[0].map(unguard));
  if (rows.length - 1 > maxRecords) throw new Error(t('invalid'));
  const draft = deepCopy(from);
  const accounts = accountIndex(draft.accounts);
  const categories = categoryIndex(draft.categories);
  const existing = new Set(draft.transactions.map(txKey));
  const seen = new Set();
  const pending = [];
  let duplicates = 0;
  const width = rows[0].length;
  const at = (row, name) => (columns.has(name) ? unguard(row[columns.get(name)]) : undefined);
  for (let r = 1; r < rows.length; r++) {
    const row = rows[r];
    if (row.length !== width) throw new Error(t('invalid'));
    const day = at(row, 'date');
    const type = at(row, 'type');
    const description = at(row, 'description');
    if (!validDate(day) || !entryTypes.has(type) || blank(description)) throw new Error(t('invalid'));
    const amount = cents(at(row, 'amount'));
    if (amount <= 0) throw new Error(t('invalid'));
    const account = findAccount(at(row, 'account'), draft, accounts);
    const transfer = type === 'transfer';
    const destination = transfer ? findAccount(at(row, 'destination'), draft, accounts) : '';
    if (destination === account) throw new Error(t('invalid'));
    const category = transfer ? '' : findCategory(at(row, 'category'), type, draft, categories);
    const record = {
      id: uid(), date: day, type, account, category, description, amount, destination, notes: at(row, 'notes') ?? '',
    };
    const key = txKey(record);
    const duplicate = existing.has(key) || seen.has(key);
    seen.add(key);
    if (duplicate) duplicates += 1;
    pending.push({ record, duplicate });
  }
  return { draft, pending, duplicates };
}

/**
 * Imports the file `text` after the user's answers: true when transactions were imported, false
 * when the user cancelled or nothing was new. Errors go to the caller with nothing changed.
 */
async function importCSV(text) {
  const { draft, pending, duplicates } = prepareCSV(text);
  const skip = duplicates > 0 && confirm(message(
    `${duplicates} movimientos coincidentes (existentes o repetidos en el archivo). ¿Omitirlos? Cancelar permite conservarlos si son operaciones distintas.`,
    `${duplicates} matching transactions (existing or repeated in the file). Skip them? Cancel allows you to keep them if they are distinct operations.`));
  const incoming = [];
  for (const { record, duplicate } of pending) if (!(skip && duplicate)) incoming.push(record);
  if (incoming.length === 0) {
    notify(message('No hay movimientos nuevos para importar.', 'No new transactions to import.'));
    return false;
  }
  for (const record of incoming) draft.transactions.push(record);
  validate(draft);
  const count = incoming.length;
  if (!confirm(message(`¿Importar ${count} movimientos?`, `Import ${count} transactions?`))) return false;
  // No older snapshot may be written after the imported ledger.
  await saveTail;
  if (storageBlocked) throw new Error(t('error'));
  await writeState(draft);
  state = draft;
  accepted = deepCopy(draft);
  dirty = false;
  revision += 1;
  selected.clear();
  page = 'transactions';
  period = incoming[0].date.slice(0, 7);
  query = '';
  filterType = '';
  filterAccount = '';
  status('saved');
  render();
  scrollStart();
  notify(message(`${count} movimientos importados.`, `${count} transactions imported.`));
  return true;
}

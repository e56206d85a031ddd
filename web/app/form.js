// ---- Entry form ------------------------------------------------------------------------------
// One modal form adds, edits and duplicates the records of all six collections. `modal` builds
// the collection's controls, filled from the record or with defaults, and installs the save
// handler that the form's submit runs (see record.js).

/** The label of class "field" that every control sits in; its text is the word of `name`. */
function labelled(name, control, id) {
  return `<label class="field"${id ? ` id="${id}"` : ''}>${esc(t(name))}${control}</label>`;
}

/** An input of `type` (text when none) holding `value`, with the extra attributes given. */
function field(name, value, type, extra) {
  return labelled(name, `<input name="${esc(name)}" type="${esc(type ?? 'text')}" value="${esc(oneLine(value))}"${extra ? ` ${extra}` : ''}>`);
}

/**
 * A text as a single-line input shows it: each line break (CR LF, CR or LF) becomes one blank, so
 * words never run together. The input itself would drop them.
 */
function oneLine(value) {
  return typeof value === 'string' ? value.replace(/\r\n|[\r\n]/g, ' ') : value;
}

/** A required select of (value, label) pairs; without a match the web view selects the first. */
function pick(name, items, value) {
  return labelled(name, `<select name="${esc(name)}" required>${options(items, value)}</select>`);
}

/** Hundredths as decimal text with exactly two decimals, computed on integers so nothing rounds. */
function decimal(amount) {
  const magnitude = Math.abs(amount);
  return `${amount < 0 ? '-' : ''}${Math.trunc(magnitude / 100)}.${twoDigits(magnitude % 100)}`;
}

/** A number input for an amount in hundredths, "0.00" when absent, within the single-amount limit. */
function amountField(name, amount, negative) {
  const limit = maxAmount / 100;
  return field(name, decimal(amount ?? 0), 'number',
    `step="0.01" min="${negative ? -limit : 0}" max="${limit}" required`);
}

/** (value, word) pairs for a list of keys that are also word keys. */
function worded(keys) {
  return keys.map((key) => [key, t(key)]);
}

const nameLimits = 'required maxlength="100"';

/** The icon keys a category may choose in the form, in the order offered. */
const categorySymbols = ['categories', 'accounts', 'goals', 'summary', 'reports', 'recurring'];

/**
 * The controls of each collection, in form order, filled from `record` (empty for a new one).
 * `editing` is false for an addition and a duplicate: a duplicated transaction is dated today.
 */
const formFields = {
  accounts: (record) => field('name', record.name, 'text', nameLimits)
    + pick('type', worded(['bank', 'cash', 'card', 'savings']), record.kind ?? 'bank')
    + amountField('initial', record.initial, true),
  categories: (record) => field('name', record.name, 'text', nameLimits)
    + pick('type', worded(['income', 'expense']), record.type ?? 'expense')
    + field('color', record.color ?? '#159d88', 'color')
    + pick('symbol', worded(categorySymbols), record.symbol ?? 'categories'),
  budgets: (record) => pick('category', categoryOptions('expense'), record.category)
    + amountField('limit', record.limit),
  goals: (record) => field('name', record.name, 'text', nameLimits)
    + amountField('target', record.target)
    + amountField('progress', record.saved),
  transactions: (record, editing) => entryFields(record, ['income', 'expense', 'transfer'])
    + field('date', (editing && record.date) || date(), 'date', 'required')
    + field('notes', record.notes, 'text', 'maxlength="500"'),
  recurring: (record) => entryFields(record, ['income', 'expense'])
    + field('next', record.next ?? date(), 'date', 'required')
    + pick('frequency', worded(['weekly', 'monthly', 'yearly']), record.frequency ?? 'monthly'),
};

/** The controls that transactions and recurring rules share; the type synchronisation fills the category list. */
function entryFields(record, types) {
  const type = record.type ?? 'expense';
  return pick('type', worded(types), type)
    + field('description', record.description, 'text', 'required maxlength="250"')
    + amountField('amount', record.amount)
    + pick('account', accountOptions(), record.account)
    + labelled('category', `<select name="category" required>${options(categoryOptions(type), record.category)}</select>`, 'categoryField')
    + labelled('destination', `<select name="destination" required>${options(accountOptions(), record.destination)}</select>`, 'destinationField');
}

/** The collections whose records are income, expense or transfer entries. */
function isEntryCollection(collection) {
  return collection === 'transactions' || collection === 'recurring';
}

/**
 * Opens the entry form for a record of `collection`: a new one without `id`, the record `id` to
 * edit, or with `duplicate` a new record filled from it. A missing record leaves every default.
 */
function modal(collection, id, duplicate = false) {
  if (!ready || busy || !Object.hasOwn(formFields, collection)) return;
  if (isEntryCollection(collection) && state.accounts.length === 0) {
    notify(t('noaccount'));
    return;
  }
  const editing = id !== undefined && !duplicate;
  const record = (id !== undefined && state[collection].find((item) => item.id === id)) || {};
  $('#modalTitle').textContent = `${t(editing ? 'edit' : 'add')} · ${t(collection)}`;
  $('#fields').innerHTML = formFields[collection](record, editing);
  if (isEntryCollection(collection)) {
    $('#fields [name=type]').addEventListener('change', syncType);
    syncType();
  }
  const texts = openedTexts(record);
  modalSave = () => saveRecord(collection, editing ? id : undefined, texts);
  $('#modal').showModal();
  $('#fields [name]').focus();
}

/**
 * Each text input of the form just opened with the record's text behind it, so that saving can
 * tell a text the user left alone (see `untouchedTexts`).
 */
function openedTexts(record) {
  return [...$('#fields').querySelectorAll('input[type=text]')]
    .filter((input) => typeof record[input.name] === 'string')
    .map((input) => ({ name: input.name, shown: input.value, stored: record[input.name] }));
}

/**
 * Fits the form to the chosen type: the categories of that type (the chosen one stays if it is
 * among them), and either the category or, for a transfer, the destination account. The hidden
 * select is also disabled, so it is neither checked nor submitted.
 */
function syncType() {
  const type = $('#fields [name=type]').value;
  const category = $('#fields [name=category]');
  const previous = category.value;
  const transfer = type === 'transfer';
  category.innerHTML = transfer ? '' : options(categoryOptions(type), previous);
  showField('#categoryField', !transfer);
  showField('#destinationField', transfer);
}

function showField(selector, shown) {
  const wrapper = $(selector);
  wrapper.hidden = !shown;
  wrapper.querySelector('select').disabled = !shown;
}

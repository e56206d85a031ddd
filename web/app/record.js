// ---- Saving the entry form -------------------------------------------------------------------
// The form's values become one new record, built from the form alone: nothing of a stored record
// survives that the form does not carry. Every refusal raises an error with a message for the
// user; the submit handler shows it and the form stays open with what was typed.

function refuse() {
  throw new Error(t('invalid'));
}

/**
 * A name or description without the white space at its ends; blank text is refused. The trim of
 * the language removes exactly the white space the ledger recognises everywhere.
 */
function nameValue(text) {
  const trimmed = String(text ?? '').trim();
  if (!trimmed) refuse();
  return trimmed;
}

/** An amount above zero, in hundredths. */
function positiveValue(text) {
  const amount = cents(text);
  if (amount <= 0) refuse();
  return amount;
}

/** Whether the income or expense `record` (a transaction, rule or budget) is filed under category `id`. */
function filedUnder(record, id) {
  return record.category === id && record.type !== 'transfer';
}

/** Any transaction, recurring rule or budget uses the category. A transfer's category counts for nothing. */
function categoryInUse(id) {
  return state.transactions.some((record) => filedUnder(record, id))
    || state.recurring.some((record) => filedUnder(record, id))
    || state.budgets.some((budget) => budget.category === id);
}

/** Builds the record of each collection from the form's values `v`, in the field order it is stored in. */
const recordBuilders = {
  accounts: (v, id) => ({ id, name: nameValue(v.name), kind: v.type, initial: cents(v.initial) }),
  categories: (v, id, stored) => {
    if (stored && stored.type !== v.type && categoryInUse(id)) throw new Error(t('inuse'));
    return { id, name: nameValue(v.name), type: v.type, color: v.color, symbol: v.symbol };
  },
  budgets: (v, id) => {
    if (!cat(v.category) || state.budgets.some((budget) => budget.category === v.category && budget.id !== id)) refuse();
    return { id, category: v.category, limit: positiveValue(v.limit) };
  },
  goals: (v, id) => {
    const saved = cents(v.progress);
    if (saved < 0) refuse();
    return { id, name: nameValue(v.name), target: positiveValue(v.target), saved };
  },
  transactions: (v, id) => {
    const entry = entryRecord(v, id);
    if (!validDate(v.date)) refuse();
    return { ...entry, date: v.date, notes: v.notes ?? '' };
  },
  recurring: (v, id, stored) => {
    const entry = entryRecord(v, id);
    if (!validDate(v.next)) refuse();
    const unchanged = stored && stored.next === v.next && stored.frequency === v.frequency;
    return { ...entry, next: v.next, frequency: v.frequency, anchor: unchanged ? stored.anchor : Number(v.next.slice(8)) };
  },
};

/** The fields that transactions and recurring rules share, after their references are checked. */
function entryRecord(v, id) {
  const transfer = v.type === 'transfer';
  if (!acc(v.account)) refuse();
  if (transfer && (!acc(v.destination) || v.destination === v.account)) refuse();
  if (!transfer && cat(v.category)?.type !== v.type) refuse();
  return {
    id,
    type: v.type,
    description: nameValue(v.description),
    amount: positiveValue(v.amount),
    account: v.account,
    category: transfer ? '' : v.category,
    destination: transfer ? v.destination : '',
  };
}

/**
 * The stored texts, by field name, of the text inputs that still show what they opened with
 * (`texts`, see `openedTexts`). They are saved exactly as stored: an input shows a line break as a
 * blank, and an edit of the amount must not rewrite the description.
 */
function untouchedTexts(texts, values) {
  return Object.fromEntries(texts.filter(({ name, shown }) => values[name] === shown).map(({ name, stored }) => [name, stored]));
}

/**
 * The save handler of the form: `id` is the record being edited, absent for an addition or a
 * duplicate; `texts` are the form's texts as it opened. The new ledger shares every record it does
 * not change with the current one; it replaces the current ledger only once it has passed
 * validation as a whole.
 */
function saveRecord(collection, id, texts) {
  // While a file is taken in or a reset runs, the whole ledger may be replaced at any moment: a save
  // now would be written over the new ledger or lost under it. The form stays open, so that the
  // user can save once the new ledger is in, and the record is then checked against that ledger.
  if (busy) throw new Error(t('replacing'));
  const values = Object.fromEntries(new FormData($('#form')));
  const list = state[collection];
  const index = id === undefined ? list.length : list.findIndex((record) => record.id === id);
  // The record may have gone while the form was open (a restore): keep what the user typed.
  if (index < 0) refuse();
  // The texts are checked as shown (a blank one is still refused), then kept as stored.
  const record = { ...recordBuilders[collection](values, id ?? uid(), list[index]), ...untouchedTexts(texts, values) };
  const copy = { ...state, [collection]: list.slice() };
  copy[collection][index] = record;
  validate(copy);
  state = copy;
  changed(true);
  // Closed after the redraw: closing gives the focus back, which makes the engine compute the
  // styles of the whole page at once; before the redraw it would do so for the old view as well.
  $('#modal').close();
}

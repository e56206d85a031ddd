// ---- The ledger record and its defaults -------------------------------------------------------
// The whole ledger is one value in `state`: preferences plus six lists of records. A new ledger
// comes from `defaults()`; every other ledger has passed `validate`.

/** The categories of a new ledger: id, Spanish name, English name, type, colour. */
const defaultCategories = Object.freeze([
  ['salary', 'Nómina', 'Salary', 'income', '#159d88'],
  ['otherincome', 'Otros ingresos', 'Other income', 'income', '#559cce'],
  ['food', 'Alimentación', 'Groceries', 'expense', '#159d88'],
  ['housing', 'Vivienda', 'Housing', 'expense', '#6593cb'],
  ['utilities', 'Suministros', 'Utilities', 'expense', '#d79b65'],
  ['transport', 'Transporte', 'Transport', 'expense', '#8e7ac9'],
  ['leisure', 'Ocio', 'Leisure', 'expense', '#d47e91'],
  ['health', 'Salud', 'Health', 'expense', '#5aa9a7'],
  ['other', 'Otros gastos', 'Other expenses', 'expense', '#8998a0'],
]);

/** The currency of a new ledger: that of the web view's region, else USD. */
function defaultCurrency() {
  const region = systemRegion();
  return region && Object.hasOwn(regionCurrencies, region) ? regionCurrencies[region] : 'USD';
}

/** A new default ledger; every call builds new records, so callers may change the result freely. */
function defaults() {
  return {
    version: 1,
    settings: { lang: 'auto', theme: 'auto', currency: defaultCurrency(), region: 'auto', dateFormat: 'auto' },
    accounts: [],
    transactions: [],
    budgets: [],
    goals: [],
    recurring: [],
    categories: defaultCategories.map(([id, name, en, type, color]) =>
      ({ id, name, en, type, color, symbol: 'categories' })),
  };
}

/** The current ledger. Set before any other code reads it: the word lookup needs its preferences. */
let state = defaults();

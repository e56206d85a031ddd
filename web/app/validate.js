// ---- Validation of a whole ledger -------------------------------------------------------------
// The one gate every ledger passes before it is accepted. It never repairs or reorders anything
// and reports no detail: any broken rule raises the same `invalid` error, in the language of the
// ledger in memory. It runs on every change with up to 100000 records per collection, so each
// rule is one plain loop, and every reference is tested through a Set or Map built once per call.

const maxRecords = 100000;
const maxText = 1000;
/** Cap of the running total of opening balances and transaction amounts, in hundredths. */
const maxLedgerTotal = 100000000000000;

const identifierPattern = /^[a-zA-Z0-9_-]+$/;
const colorPattern = /^#[0-9a-fA-F]{6}$/;

const languageChoices = new Set(['auto', 'es', 'en']);
const themeChoices = new Set(['auto', 'light', 'dark']);
const dateFormatChoices = new Set(['auto', 'dmy', 'mdy', 'iso']);
const currencyCodes = new Set(currencyList);
const accountKinds = new Set(['bank', 'cash', 'card', 'savings']);
const categoryTypes = new Set(['income', 'expense']);
const entryTypes = new Set(['income', 'expense', 'transfer']);
const frequencies = new Set(['weekly', 'monthly', 'yearly']);
// A category's symbol is one of the icon table's own keys.
const symbolKeys = new Set(Object.keys(icons));

/** Text of at most 1000 UTF-16 code units. */
function str(value) {
  return typeof value === 'string' && value.length <= maxText;
}

/** An integral number of hundredths within the single-amount limit. */
function num(value) {
  return typeof value === 'number' && Number.isInteger(value) && value <= maxAmount && value >= -maxAmount;
}

/** An amount above zero. */
function pos(value) {
  return num(value) && value > 0;
}

function isIdentifier(value) {
  return str(value) && identifierPattern.test(value);
}

function isRecord(value) {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Returns `d` itself when it is a valid ledger; otherwise raises `invalid`. Never changes `d`. */
function validate(d) {
  if (!validLedger(d)) throw new Error(t('invalid'));
  return d;
}

function validLedger(d) {
  if (!validSettings(d)) return false;
  const accountIds = collectionIds(d.accounts);
  if (!accountIds || !collectionIds(d.categories) || !collectionIds(d.transactions)
    || !collectionIds(d.budgets) || !collectionIds(d.goals) || !collectionIds(d.recurring)) return false;
  const categoryTypeById = categoryTypeMap(d.categories);
  return validAccounts(d.accounts)
    && validCategories(d.categories)
    && validEntries(d.transactions, accountIds, categoryTypeById)
    && validEntries(d.recurring, accountIds, categoryTypeById)
    && validTransactions(d.transactions)
    && validRecurring(d.recurring)
    && validBudgets(d.budgets, categoryTypeById)
    && validGoals(d.goals)
    && withinLedgerTotal(d.accounts, d.transactions)
    && oneBudgetPerCategory(d.budgets);
}

/** The record itself and its preferences; an absent or empty region or date format means "auto". */
function validSettings(d) {
  if (!isRecord(d) || d.version !== 1 || !isRecord(d.settings)) return false;
  const s = d.settings;
  return languageChoices.has(s.lang)
    && themeChoices.has(s.theme)
    && currencyCodes.has(s.currency)
    && (!s.region || validRegion(s.region))
    && (!s.dateFormat || dateFormatChoices.has(s.dateFormat));
}

/**
 * The Set of the ids of a list of at most `maxRecords` records, each with an identifier unique
 * in the list; null when the value is no such list.
 */
function collectionIds(list) {
  if (!Array.isArray(list) || list.length > maxRecords) return null;
  const ids = new Set();
  for (let i = 0; i < list.length; i++) {
    const item = list[i];
    if (!isRecord(item) || !isIdentifier(item.id)) return null;
    ids.add(item.id);
  }
  return ids.size === list.length ? ids : null;
}

/** Category id → the category's type. */
function categoryTypeMap(categories) {
  const types = new Map();
  for (let i = 0; i < categories.length; i++) types.set(categories[i].id, categories[i].type);
  return types;
}

function validAccounts(list) {
  for (let i = 0; i < list.length; i++) {
    const a = list[i];
    if (!str(a.name) || !num(a.initial) || !accountKinds.has(a.kind)) return false;
  }
  return true;
}

function validCategories(list) {
  for (let i = 0; i < list.length; i++) {
    const c = list[i];
    if (!str(c.name) || !categoryTypes.has(c.type)) return false;
    if (typeof c.color !== 'string' || !colorPattern.test(c.color)) return false;
    if (!symbolKeys.has(c.symbol)) return false;
    if (c.en !== undefined && !str(c.en)) return false;
  }
  return true;
}

/** What transactions and recurring rules share: text, amount, account and category or destination. */
function validEntries(list, accountIds, categoryTypeById) {
  for (let i = 0; i < list.length; i++) {
    const e = list[i];
    if (!str(e.description) || !pos(e.amount) || !accountIds.has(e.account) || !entryTypes.has(e.type)) return false;
    if (e.type === 'transfer') {
      if (!accountIds.has(e.destination) || e.destination === e.account) return false;
    } else if (categoryTypeById.get(e.category) !== e.type) {
      return false;
    }
  }
  return true;
}

function validTransactions(list) {
  for (let i = 0; i < list.length; i++) {
    const x = list[i];
    if (!validDate(x.date) || !str(x.notes)) return false;
  }
  return true;
}

function validRecurring(list) {
  for (let i = 0; i < list.length; i++) {
    const r = list[i];
    if (!validDate(r.next) || !frequencies.has(r.frequency) || r.type === 'transfer') return false;
    const anchor = r.anchor;
    if (typeof anchor !== 'number' || !Number.isInteger(anchor) || anchor < 1 || anchor > 31) return false;
  }
  return true;
}

function validBudgets(list, categoryTypeById) {
  for (let i = 0; i < list.length; i++) {
    const b = list[i];
    if (categoryTypeById.get(b.category) !== 'expense' || !pos(b.limit)) return false;
  }
  return true;
}

function validGoals(list) {
  for (let i = 0; i < list.length; i++) {
    const g = list[i];
    if (!str(g.name) || !pos(g.target) || !num(g.saved) || g.saved < 0) return false;
  }
  return true;
}

/**
 * The magnitudes of all opening balances and then all transaction amounts, added in stored order,
 * stay within `maxLedgerTotal`; so every balance or sum derived from the ledger does too. Testing
 * after each addition keeps the running total exact (far below 2^53).
 */
function withinLedgerTotal(accounts, transactions) {
  let magnitude = 0;
  for (let i = 0; i < accounts.length; i++) {
    magnitude += Math.abs(accounts[i].initial);
    if (magnitude > maxLedgerTotal) return false;
  }
  for (let i = 0; i < transactions.length; i++) {
    magnitude += transactions[i].amount;
    if (magnitude > maxLedgerTotal) return false;
  }
  return true;
}

function oneBudgetPerCategory(budgets) {
  const categories = new Set();
  for (let i = 0; i < budgets.length; i++) categories.add(budgets[i].category);
  return categories.size === budgets.length;
}

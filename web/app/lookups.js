// ---- Lookups, display names, periods, sums and balances --------------------------------------
// Read-only questions about the ledger in memory. Nothing is kept between runs of page code; every
// answer reflects `state` at the moment of the call. Amounts are integer hundredths, so every sum
// here is exact.

/** The placeholder shown for a record that does not exist (an em dash). */
const missingName = '\u2014';

/** The category record with this id, or undefined. */
function cat(id) {
  return byId(state.categories, id);
}

/** The account record with this id, or undefined. */
function acc(id) {
  return byId(state.accounts, id);
}

// A render looks names up thousands of times. Each collection gets an index from id to position on
// first use, dropped as soon as the current run of page code ends, so no index outlives the moment
// it was built in. Within the run a change of length rebuilds it, a hit is checked against the
// record now at that position, and a miss searches the list: answers are those of a plain search.
const lookupIndexes = new Map(); // collection → { length, positions: Map id → first position }

/** The first record of `list` whose id is `id`, or undefined. */
function byId(list, id) {
  let index = lookupIndexes.get(list);
  if (!index || index.length !== list.length) {
    const positions = new Map();
    for (let i = list.length - 1; i >= 0; i--) positions.set(list[i].id, i);
    index = { length: list.length, positions };
    forThisRun(lookupIndexes).set(list, index);
  }
  const record = list[index.positions.get(id)];
  if (record !== undefined && record.id === id) return record;
  return list.find((item) => item.id === id);
}

/** A category's name in the interface language: its English name in English when it has one. */
function categoryLabel(category) {
  return lang() === 'en' && typeof category.en === 'string' && category.en !== '' ? category.en : category.name;
}

/** The display name of a category, or the placeholder when no category has the id. */
function catname(id) {
  const category = cat(id);
  return category ? categoryLabel(category) : missingName;
}

/** The name of an account, or the placeholder when the account is missing or unnamed. */
function accname(id) {
  const account = acc(id);
  return account && account.name ? account.name : missingName;
}

/**
 * The transactions of a month ("YYYY-MM") or a year ("YYYY"), in stored order. Dates are
 * fixed-width text, so the period is a prefix of exactly the dates that fall in it.
 */
function byperiod(p = period) {
  return state.transactions.filter((transaction) => transaction.date.startsWith(p));
}

/** The sum of the amounts of the records of `type` in `list`; 0 when there are none. */
function sum(list, type) {
  let total = 0;
  for (const record of list) if (record.type === type) total += record.amount;
  return total;
}

/**
 * Without an id, the total balance: every opening balance, plus income, minus expenses; transfers
 * move money between the user's own accounts and leave it unchanged. With an id, that account's
 * balance: its opening balance, plus its income, minus its expenses and outgoing transfers, plus
 * the transfers it receives. An id that no account has gives 0.
 */
function bal(id) {
  return id ? accountBalance(id) : totalBalance();
}

function totalBalance() {
  let total = 0;
  for (const account of state.accounts) total += account.initial;
  for (const { type, amount } of state.transactions) {
    if (type === 'income') total += amount;
    else if (type === 'expense') total -= amount;
  }
  return total;
}

function accountBalance(id) {
  let total = acc(id)?.initial ?? 0;
  for (const { type, amount, account, destination } of state.transactions) {
    if (account === id) total += type === 'income' ? amount : -amount;
    if (type === 'transfer' && destination === id) total += amount;
  }
  return total;
}

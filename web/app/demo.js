// ---- Sample data -----------------------------------------------------------------------------
// A ledger without financial data can take a sample: one account, six months of transactions up
// to today, two budgets and a savings goal, named in the interface language, so that a new user
// finds every view filled.

/** The transactions of each sample month: default category, amount in the current month, the
 * amount added for each month further back, day of the month. The type is the category's. */
const sampleMonth = [
  ['salary', 245000, 0, 1],
  ['housing', 78000, 0, 1],
  ['food', 34000, 900, 2],
  ['utilities', 13000, 550, 3],
  ['transport', 8500, 0, 4],
  ['leisure', 12000, 1100, 5],
];

/** Adds the sample data, or tells why not. Never raises. */
function demo() {
  if (storageBlocked || !db) {
    notify(t('error'));
    return;
  }
  if (hasFinancialData()) {
    notify(message('Ya existen datos financieros. Haz una copia y restablece los datos antes de cargar un ejemplo.',
      'Financial data already exists. Back it up and reset data before loading an example.'));
    return;
  }
  if (!confirm(t('confirmDemo'))) return;
  // In place: the save step puts the last accepted ledger back if the result fails validation.
  const categoryIds = sampleCategories();
  const account = { id: uid(), name: message('Cuenta principal', 'Main account'), kind: 'bank', initial: 150000 };
  state.accounts.push(account);
  state.transactions.push(...sampleTransactions(account.id, categoryIds));
  state.budgets.push(
    { id: uid(), category: categoryIds.food, limit: 40000 },
    { id: uid(), category: categoryIds.leisure, limit: 15000 },
  );
  state.goals.push({ id: uid(), name: message('Fondo de emergencia', 'Emergency fund'), target: 300000, saved: 85000 });
  changed();
}

/**
 * The category id that the sample uses for each default category. The ledger's own category of
 * that id serves while it keeps the default type, whatever its name; a missing one is added, and
 * one whose type was changed gets a copy of the default beside it, under a new id.
 */
function sampleCategories() {
  const ids = {};
  for (const fresh of defaults().categories) {
    const key = fresh.id;
    const own = cat(key);
    if (own && own.type === fresh.type) {
      ids[key] = key;
      continue;
    }
    if (own) fresh.id = uid();
    state.categories.push(fresh);
    ids[key] = fresh.id;
  }
  return ids;
}

/** Six months of the sample month, the oldest first, leaving out the days after today. */
function sampleTransactions(account, categoryIds) {
  const today = date();
  const thisMonth = Number(today.slice(0, 4)) * 12 + Number(today.slice(5, 7)) - 1;
  const list = [];
  for (let i = 5; i >= 0; i--) {
    const month = thisMonth - i;
    const prefix = `${String(Math.floor(month / 12)).padStart(4, '0')}-${twoDigits((month % 12) + 1)}`;
    for (const [key, amount, step, day] of sampleMonth) {
      const when = `${prefix}-${twoDigits(day)}`;
      if (when > today) continue;
      const category = categoryIds[key];
      list.push({
        id: uid(), date: when, type: cat(category).type, description: catname(category), amount: amount + step * i,
        account, category, destination: '', notes: '',
      });
    }
  }
  return list;
}

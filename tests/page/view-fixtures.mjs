// Shared pieces of the view tests: a hand-built ledger with awkward names, and in-page readers of
// what a user sees in the content area.

/** A record of the fixture's transactions. */
export function entry(id, date, type, amount, account, category, description, extra = {}) {
  return { id, date, type, description, amount, account, category, destination: '', notes: '', ...extra };
}

/** The markup a hostile name carries: it must show as text and run nothing. */
export const hostile = '<img src=x onerror="window.pwned=1"> & \'q\' "d" </td>';

/**
 * March 2024 holds seven transactions: two incomes, four expenses (one carrying a leftover
 * destination, which nothing may count), a transfer; February and April one each.
 */
export function marchLedger(settings = {}) {
  return {
    version: 1,
    settings: { lang: 'en', theme: 'light', currency: 'USD', region: 'en-US', dateFormat: 'iso', ...settings },
    accounts: [
      { id: 'a1', name: 'Checking', kind: 'bank', initial: 100000 },
      { id: 'a2', name: 'Savings', kind: 'savings', initial: 5000 },
      { id: 'a3', name: hostile, kind: 'cash', initial: 0 },
    ],
    categories: [
      { id: 'salary', name: 'Nómina', en: 'Salary', type: 'income', color: '#159d88', symbol: 'categories' },
      { id: 'food', name: 'Alimentación', en: 'Groceries', type: 'expense', color: '#6593cb', symbol: 'categories' },
      { id: 'rent', name: 'Alquiler', type: 'expense', color: '#d79b65', symbol: 'categories' },
    ],
    transactions: [
      entry('t1', '2024-03-05', 'income', 250000, 'a1', 'salary', 'Nómina marzo'),
      entry('t2', '2024-03-02', 'expense', 4550, 'a1', 'food', 'Mercado', { notes: 'fruta y verdura' }),
      entry('t3', '2024-03-10', 'transfer', 10000, 'a1', '', 'Ahorro mensual', { destination: 'a2' }),
      entry('t4', '2024-03-02', 'expense', 4550, 'a2', 'rent', 'Renta'),
      entry('t5', '2024-03-20', 'expense', 1200, 'a1', 'food', 'Café', { destination: 'a3' }),
      entry('t6', '2024-03-15', 'income', 4550, 'a2', 'salary', 'Bono'),
      entry('t7', '2024-04-01', 'expense', 999, 'a1', 'food', 'April'),
      entry('t8', '2024-02-29', 'expense', 1, 'a1', 'food', 'February'),
      entry('t9', '2024-03-25', 'expense', 300, 'a3', 'rent', hostile, { notes: '</td>&amp;' }),
    ],
    budgets: [],
    goals: [],
    recurring: [],
  };
}

/** Runs in the page: the ids of the rows of the transactions view's table, in order. */
export function rowIds() {
  return [...document.querySelectorAll('#transactionTable tr[data-row]')].map((row) => row.dataset.row);
}

/** Runs in the page: the visible text of each cell of each body row inside `selector`. */
export function cellTexts(selector) {
  return [...document.querySelectorAll(`${selector} tbody tr`)].map((row) => [...row.cells].map((cell) => cell.textContent));
}

/** Runs in the page: shows the month `month` of view `view`, as the month picker would. */
export function showMonth([view, month]) {
  period = month;
  page = view;
  render();
}

// The ledger the benchmarks measure: 100000 transactions over 50 months ending at a given month
// (2000 in each month), 20 accounts, 60 categories of which 50 are expense categories, a budget on
// each of those 50, 20 goals and 20 recurring rules.

/**
 * Runs in the page (it uses nothing from outside itself): the ledger whose last month is `month`
 * ("YYYY-MM"), with the preferences of a fresh ledger.
 */
export function benchLedger(month) {
  const transactionCount = 100000;
  const months = 50;
  const ledger = defaults();
  ledger.accounts = Array.from({ length: 20 }, (_, i) => ({ id: `account-${i}`, name: `Account ${i}`, kind: 'bank', initial: 100000 }));
  ledger.categories = Array.from({ length: 60 }, (_, i) => ({
    id: `category-${i}`, name: `Categoría ${i}`, en: `Category ${i}`, type: i < 10 ? 'income' : 'expense',
    color: '#159d88', symbol: 'categories',
  }));
  ledger.budgets = ledger.categories.filter((c) => c.type === 'expense')
    .map((c, i) => ({ id: `budget-${i}`, category: c.id, limit: 50000 + i * 100 }));
  ledger.goals = Array.from({ length: 20 }, (_, i) => ({ id: `goal-${i}`, name: `Goal ${i}`, target: 100000, saved: i * 5000 }));
  ledger.recurring = Array.from({ length: 20 }, (_, i) => ({
    id: `rule-${i}`, type: i % 2 ? 'income' : 'expense', amount: 1000 + i, account: `account-${i}`,
    category: `category-${i % 2 ? i % 10 : 10 + i}`, description: `Rule ${i}`, destination: '',
    frequency: ['weekly', 'monthly', 'yearly'][i % 3], next: `${month}-15`, anchor: 15,
  }));
  const end = Number(month.slice(0, 4)) * 12 + Number(month.slice(5, 7)) - 1;
  const types = ['income', 'expense', 'expense', 'transfer'];
  ledger.transactions = Array.from({ length: transactionCount }, (_, i) => {
    const n = end - (i % months);
    const type = types[i % 4];
    return {
      id: `transaction-${i}`,
      date: `${String(Math.floor(n / 12)).padStart(4, '0')}-${String((n % 12) + 1).padStart(2, '0')}-${String((i % 28) + 1).padStart(2, '0')}`,
      type,
      description: `Transaction number ${i} with a description of ordinary length`,
      amount: 100 + (i % 9973),
      account: `account-${i % 20}`,
      category: type === 'income' ? `category-${i % 10}` : type === 'expense' ? `category-${10 + (i % 50)}` : '',
      destination: type === 'transfer' ? `account-${(i + 1) % 20}` : '',
      notes: i % 5 === 0 ? 'A short note' : '',
    };
  });
  return ledger;
}

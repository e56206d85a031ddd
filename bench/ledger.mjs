// The ledger the benchmarks measure with: `count` transactions over twenty accounts and the
// default categories, stored through the page's own save step.

/**
 * Runs in the page: makes a valid ledger with `count` transactions over a few accounts and the
 * default categories the state, and stores it through the page's own save step.
 */
export function storeLedger(count) {
  const ledger = defaults();
  ledger.accounts = Array.from({ length: 20 }, (_, i) => ({ id: `account-${i}`, name: `Account ${i}`, kind: 'bank', initial: 100000 }));
  const types = ['income', 'expense', 'transfer'];
  ledger.transactions = Array.from({ length: count }, (_, i) => {
    const type = types[i % 3];
    const day = String((i % 28) + 1).padStart(2, '0');
    const month = String((i % 12) + 1).padStart(2, '0');
    return {
      id: `transaction-${i}`,
      date: `20${10 + (i % 15)}-${month}-${day}`,
      type,
      description: `Transaction number ${i} with a description of ordinary length`,
      amount: 100 + (i % 9973),
      account: `account-${i % 20}`,
      category: type === 'income' ? 'salary' : type === 'expense' ? 'food' : '',
      destination: type === 'transfer' ? `account-${(i + 1) % 20}` : '',
      notes: i % 5 === 0 ? 'A short note' : '',
    };
  });
  state = ledger;
  return persist();
}

// ---- Card views: accounts, budgets, goals, recurring rules, categories ------------------------
// Each of these views shows one collection as a grid of cards in stored order, with an add button
// above and an edit and a delete button on every card. They only read the ledger: their figures
// are worked out afresh on each render, with at most one pass over the transactions, since a
// ledger may hold a hundred thousand of them.

/**
 * A card view of the collection `k`: its add button, then one card per record, whose body `fn`
 * makes from the record and its position in the collection.
 */
function cards(k, fn) {
  const records = state[k];
  const grid = records.length === 0 ? empty() : `<div class="cards">${records
    .map((record, i) => `<section class="panel">${fn(record, i)}${cardActions(k, record.id)}</section>`)
    .join('')}</div>`;
  return `<div class="toolbar">${button('add', `add:${k}`, 'primary', 'plus')}</div>${grid}`;
}

/** The edit and delete buttons of the record `id` of the collection `k`. */
function cardActions(k, id) {
  return `<div class="actions">${button('edit', `edit:${k}:${id}`, '', 'edit')}`
    + `${button('delete', `delete:${k}:${id}`, 'danger', 'trash')}</div>`;
}

/** A spent or saved amount beside its limit or target, the bar between them below it. */
function amountOf(part, whole) {
  return `<div class="amount">${esc(money(part))} <span class="muted small">/ ${esc(money(whole))}</span></div>`
    + progress(part, whole);
}

function accounts() {
  const balances = accountBalances();
  return cards('accounts', (account, i) => `<div class="between"><span class="cardtitle">${esc(account.name)}</span>`
    + `<span class="tag">${esc(t(account.kind))}</span></div>`
    + `<div class="amount">${esc(money(balances[i]))}</div>`
    + `<div class="muted small">${esc(t('initial'))}: ${esc(money(account.initial))}</div>`);
}

/**
 * The balance of every account, in the order of `state.accounts`, from one pass over the
 * transactions of every date: the opening balance, plus income, minus expenses and outgoing
 * transfers, plus incoming transfers. A leftover destination on an income or expense moves nothing.
 */
function accountBalances() {
  const position = new Map();
  const balances = state.accounts.map((account, i) => {
    position.set(account.id, i);
    return account.initial;
  });
  const list = state.transactions;
  for (let i = 0; i < list.length; i++) {
    const { type, amount, account, destination } = list[i];
    const from = position.get(account);
    if (from !== undefined) balances[from] += type === 'income' ? amount : -amount;
    if (type === 'transfer') {
      const to = position.get(destination);
      if (to !== undefined) balances[to] += amount;
    }
  }
  return balances;
}

function budgets() {
  const spent = monthSpending(period);
  return `<div class="toolbar">${monthPicker()}</div>` + cards('budgets', (budget) => {
    const used = spent.get(budget.category) ?? 0;
    // Spending equal to the limit is not over it: it leaves zero remaining.
    const over = used > budget.limit;
    return `<div class="cardtitle">${esc(catname(budget.category))}</div>${amountOf(used, budget.limit)}`
      + `<div class="${over ? 'negative' : 'muted'}">${esc(t(over ? 'over' : 'remaining'))}: `
      + `${esc(money(Math.abs(budget.limit - used)))}</div>`;
  });
}

/** The expenses of the month `p` ("YYYY-MM") summed by category id, in one pass over the transactions. */
function monthSpending(p) {
  const totals = new Map();
  const list = state.transactions;
  for (let i = 0; i < list.length; i++) {
    const { date, type, category, amount } = list[i];
    if (date.startsWith(p) && type === 'expense') totals.set(category, (totals.get(category) ?? 0) + amount);
  }
  return totals;
}

function goals() {
  return cards('goals', (goal) => `<div class="cardtitle">${esc(goal.name)}</div>${amountOf(goal.saved, goal.target)}`
    + `<div class="between muted small"><span>${goalPercent(goal.saved, goal.target)}%</span>`
    + `<span>${esc(t('remaining'))}: ${esc(money(Math.max(0, goal.target - goal.saved)))}</span></div>`);
}

/**
 * `saved` as a whole percentage of `target` (above zero), halves up, not capped. Worked out on the
 * integer hundredths with an exact remainder: in floating point 2300 / 4000 * 100 is 57.4999…,
 * which would round to 57 instead of 58.
 */
function goalPercent(saved, target) {
  const hundredfold = saved * 100;
  const rest = hundredfold % target;
  const whole = (hundredfold - rest) / target;
  return rest * 2 >= target ? whole + 1 : whole;
}

function recurring() {
  return `<div class="toolbar">${button('apply', 'apply', 'primary')}</div>` + cards('recurring', (rule) =>
    `<div class="between"><span class="cardtitle">${esc(rule.description)}</span>`
    + `<span class="tag">${esc(t(rule.frequency))}</span></div>`
    + `<div class="amount ${rule.type === 'income' ? 'positive' : 'negative'}">${esc(money(rule.amount))}</div>`
    + `<div class="muted small">${esc(accname(rule.account))} · ${esc(t('next'))}: ${esc(fmtdate(rule.next))}</div>`);
}

function categories() {
  return cards('categories', (category) => `<div class="between"><span class="cardtitle">`
    + `<span style="color:${esc(category.color)}">${icon(category.symbol)}</span> ${esc(catname(category.id))}</span>`
    + `<span class="tag">${esc(t(category.type))}</span></div>`);
}

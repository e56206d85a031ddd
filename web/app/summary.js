// ---- Summary and reports views -----------------------------------------------------------------
// The figures of one period: the summary of the selected month with the total balance, and the
// report of the month or of its year. Everything is computed afresh from the ledger at each render.

/** The metric tiles of a list: income, expenses and their difference. */
function periodMetrics(xs) {
  const income = sum(xs, 'income');
  const expense = sum(xs, 'expense');
  return metric('income', income, 'transactions', 'positive')
    + metric('expense', expense, 'transactions', 'negative')
    + metric('saving', income - expense, 'goals', income >= expense ? 'positive' : 'negative');
}

/**
 * The six latest transactions of a month, newest first; a day's transactions in stored order. As
 * a stable sort by date, newest first, cut to six would give them, but kept in one pass: a later
 * transaction of the same date goes after the ones already kept. Dates are fixed-width digit
 * text, which every locale collates as plain text order.
 */
function recent(xs) {
  const latest = [];
  for (const x of xs) {
    if (latest.length === 6 && x.date <= latest[5].date) continue;
    let i = Math.min(latest.length, 5);
    while (i > 0 && latest[i - 1].date < x.date) i--;
    latest.splice(i, 0, x);
    if (latest.length > 6) latest.pop();
  }
  return latest;
}

/** The summary view. */
function dashboard() {
  const figures = periodFigures(period, period);
  const xs = figures.list;
  // The total balance of `bal()`, from the net that the pass for the figures has already summed.
  let balance = figures.net;
  for (const account of state.accounts) balance += account.initial;
  const welcome = state.accounts.length > 0 ? '' : `<div class="welcome"><h2>${esc(t('welcome'))}</h2><p>${esc(t('welcomeText'))}</p>`
    + `${button('first', 'add:accounts', 'primary')} ${button('demo', 'demo')}</div>`;
  return `${welcome}<div class="toolbar">${monthPicker()}</div>`
    + `<div class="metrics">${metric('balance', balance, 'accounts')}${periodMetrics(xs)}</div>`
    + `<div class="dashboard">${panel('trend', chart(period, figures))}${panel('distribution', distribution(xs))}</div>`
    + panel('recent', table(recent(xs), false), button('transactions', 'nav:transactions'));
}

/** The reports view: the month of `period`, or its year in year mode. */
function reports() {
  const figures = periodFigures(period, reportYear ? period.slice(0, 4) : period);
  const xs = figures.list;
  return `<div class="toolbar">${monthPicker()}`
    + select('reportMode', [['month', t('month')], ['year', t('year')]], reportYear ? 'year' : 'month')
    + `<span class="spacer"></span>${button('export', 'exportReport')}${button('print', 'print')}</div>`
    + `<div class="metrics">${periodMetrics(xs)}</div>`
    + panel('distribution', distribution(xs))
    + panel('trend', chart(period, figures))
    + panel('transactions', table(xs, false));
}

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

/** The six latest transactions of a month, newest first; a day's transactions in stored order. */
function recent(xs) {
  // Dates are fixed-width digit text, which every locale collates as plain text order.
  return [...xs].sort((a, b) => (a.date < b.date ? 1 : a.date > b.date ? -1 : 0)).slice(0, 6);
}

/** The summary view. */
function dashboard() {
  const figures = periodFigures(period, period);
  const xs = figures.list;
  const welcome = state.accounts.length > 0 ? '' : `<div class="welcome"><h2>${esc(t('welcome'))}</h2><p>${esc(t('welcomeText'))}</p>`
    + `${button('first', 'add:accounts', 'primary')} ${button('demo', 'demo')}</div>`;
  return `${welcome}<div class="toolbar">${monthPicker()}</div>`
    + `<div class="metrics">${metric('balance', bal(), 'accounts')}${periodMetrics(xs)}</div>`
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

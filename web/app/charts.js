// ---- Trend chart and expense distribution ------------------------------------------------------
// The two figures that the summary and reports views share: income and expenses of six months as
// bar pairs, and the expenses of a list by category with share bars.

/**
 * The number of the month of a valid "YYYY-MM…" text: twelve per year, counted from year 0. Read
 * digit by digit in one expression, as it runs for every transaction of the ledger.
 */
function monthNumber(text) {
  const year = (text.charCodeAt(0) - 48) * 1000 + (text.charCodeAt(1) - 48) * 100
    + (text.charCodeAt(2) - 48) * 10 + (text.charCodeAt(3) - 48);
  return year * 12 + (text.charCodeAt(5) - 48) * 10 + (text.charCodeAt(6) - 48) - 1;
}

/**
 * The months "YYYY-MM" of the chart that ends at the month `p`, oldest first, across year
 * boundaries: six, or fewer where they would reach back before 0000-01, the first month of a date.
 */
function chartMonths(p) {
  const end = monthNumber(p);
  const months = [];
  for (let n = Math.max(0, end - 5); n <= end; n++) {
    months.push(`${String(Math.floor(n / 12)).padStart(4, '0')}-${twoDigits((n % 12) + 1)}`);
  }
  return months;
}

const shortMonth = Object.freeze({ month: 'short' });

/** The short name of a month, from a local day inside it so that no time zone moves it elsewhere. */
function monthLabel(month) {
  const day = new Date(2000, 0, 15, 12);
  day.setFullYear(Number(month.slice(0, 4)), Number(month.slice(5, 7)) - 1, 15); // keeps years 0-99
  return dateFormat(locale(), 'shortMonth', shortMonth).format(day);
}

/**
 * What the summary and reports views read from the transactions, in one pass: the chart's months
 * that end at the month `p` with the income and expense of each, the transactions of the period
 * `listed` (a month or a year) in stored order, and `net`, all income minus all expenses of every
 * date, which with the opening balances makes the total balance. A month is found by the number
 * of its digits rather than by comparing texts, which costs far more over a hundred thousand dates.
 */
function periodFigures(p, listed) {
  const months = chartMonths(p);
  const count = months.length;
  const first = monthNumber(months[0]);
  const incomes = months.map(() => 0);
  const expenses = months.map(() => 0);
  const list = [];
  let net = 0;
  for (const x of state.transactions) {
    const { date, type, amount } = x;
    if (date.startsWith(listed)) list.push(x);
    if (type === 'transfer') continue;
    const i = monthNumber(date) - first;
    const inChart = i >= 0 && i < count;
    if (type === 'income') {
      net += amount;
      if (inChart) incomes[i] += amount;
    } else {
      net -= amount;
      if (inChart) expenses[i] += amount;
    }
  }
  const totals = months.map((month, i) => ({ income: incomes[i], expense: expenses[i] }));
  return { months, totals, list, net };
}

/**
 * The trend chart of the months that end at `p`: bar pairs, labels and a legend. The views hand
 * in the figures they have already gathered for `p`, so that a render passes over the ledger once.
 */
function chart(p = period, figures = periodFigures(p, p)) {
  const { months, totals } = figures;
  const labels = months.map(monthLabel);
  let scale = 1;
  for (const { income, expense } of totals) scale = Math.max(scale, income, expense);
  const bar = (label, key, total, cls) => `<div class="${cls}" style="height:${(total / scale) * 100}%" title="${esc(`${label} ${t(key)} ${money(total)}`)}"></div>`;
  const pairs = totals.map(({ income, expense }, i) => `<div class="barpair">${bar(labels[i], 'income', income, 'bar')}${bar(labels[i], 'expense', expense, 'bar expense')}</div>`);
  return `<div class="chart" role="img" aria-label="${esc(t('trend'))}">${pairs.join('')}</div>`
    + `<div class="chartlabels">${labels.map((label) => `<span>${esc(label)}</span>`).join('')}</div>`
    + `<div class="legend"><span><i style="background:#159d88"></i>${esc(t('income'))}</span>`
    + `<span><i style="background:#d79b65"></i>${esc(t('expense'))}</span></div>`;
}

/** The expenses of `xs` by category, largest first, each with its share of all of them. */
function distribution(xs) {
  const byCategory = new Map();
  let overall = 0;
  for (const { type, category, amount } of xs) {
    if (type !== 'expense') continue;
    overall += amount;
    byCategory.set(category, (byCategory.get(category) ?? 0) + amount);
  }
  const entries = state.categories
    .map((category) => [category, byCategory.get(category.id) ?? 0])
    .filter(([, total]) => total > 0)
    .sort((a, b) => b[1] - a[1]);
  if (entries.length === 0) return empty();
  return entries.map(([category, total]) => `<div class="lineitem"><div class="between"><span>${esc(categoryLabel(category))}</span>`
    + `<strong>${esc(money(total))}</strong></div><div class="progress"><span style="width:${(total / overall) * 100}%;background:${esc(category.color)}"></span></div></div>`).join('');
}

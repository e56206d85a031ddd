// ---- Markup builders -------------------------------------------------------------------------
// The small markup builders that every view uses. Each returns markup text; word keys go through
// `t`, and every value that may come from the user goes through `esc`.

function button(label, action, cls, ic) {
  return `<button class="${esc(cls ?? '')}" data-action="${esc(action)}">${ic ? icon(ic) : ''}${esc(t(label))}</button>`;
}

/** The placeholder of every empty list. */
function empty() {
  return `<div class="empty">${icon('summary')}<div>${esc(t('empty'))}</div></div>`;
}

/** Option elements for (value, name) pairs; the one whose value equals `value` exactly is selected. */
function options(items, value) {
  return items
    .map(([itemValue, name]) => `<option value="${esc(itemValue)}"${itemValue === value ? ' selected' : ''}>${esc(name)}</option>`)
    .join('');
}

/** A select labelled by the word of its id (the id itself where the word table has none). */
function select(id, items, value) {
  return `<select id="${esc(id)}" aria-label="${esc(t(id))}">${options(items, value)}</select>`;
}

/** (id, name) of every account, in stored order. */
function accountOptions() {
  return state.accounts.map((account) => [account.id, account.name]);
}

/** (id, display name) of the categories of `type`, or of all categories when no type is given. */
function categoryOptions(type) {
  return state.categories
    .filter((category) => !type || category.type === type)
    .map((category) => [category.id, categoryLabel(category)]);
}

/** The month field that chooses the selected period. */
function monthPicker() {
  return `<input id="period" type="month" aria-label="${esc(t('period'))}" value="${esc(period)}">`;
}

function panel(title, body, extra) {
  return `<section class="panel"><div class="panelhead"><h2>${esc(t(title))}</h2>${extra ?? ''}</div>${body}</section>`;
}

/** A metric tile: its caption with an icon, and the amount `n` as money. */
function metric(key, n, ic, cls) {
  return `<div class="metric"><div class="label">${esc(t(key))} ${icon(ic)}</div>`
    + `<div class="amount${cls ? ` ${esc(cls)}` : ''}">${esc(money(n))}</div></div>`;
}

/** A bar filled to `a` out of `b`, kept within 0 to 100 percent, marked "over" past `b`. */
function progress(a, b) {
  const width = b === 0 ? 0 : Math.min(100, Math.max(0, (a / b) * 100));
  return `<div class="progress${a > b ? ' over' : ''}"><span style="width:${width}%"></span></div>`;
}

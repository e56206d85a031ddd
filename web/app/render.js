// ---- Render cycle and view state -------------------------------------------------------------
// The screen is redrawn from `state` and the view-state variables below by `render`, which refills
// the chrome and replaces the content area with the markup of the current view.

// View state. It lives for the page's life and is never stored; `resetView` gives the values of a
// fresh start, which a whole-ledger replacement returns to.
let page;          // key of the current view
let period;        // selected month "YYYY-MM"
let query;         // search text of the transactions view
let filterType;    // type filter of the transactions view ('' for all)
let filterAccount; // account filter of the transactions view ('' for all)
let sort;          // sort column of the transactions table
let ascending;     // sort direction
let selected;      // ids of the transactions selected in the transactions view
let reportYear;    // the reports view shows the year of `period` instead of its month
let modalSave;     // save handler of the open entry form, installed by the form

function resetView() {
  page = 'summary';
  period = date().slice(0, 7);
  query = '';
  filterType = '';
  filterAccount = '';
  sort = 'date';
  ascending = false;
  selected = new Set();
  reportYear = false;
}
resetView();

// The nine views in side-bar order, each with the function that draws its content area. This table
// is the one place where a view plugs in.
const views = {
  summary: dashboard,
  transactions,
  accounts,
  budgets,
  goals,
  recurring,
  reports,
  categories,
  settings,
};

/** Redraws the chrome and the current view. It never moves the focus or a scroll position. */
function render() {
  status(saveState);
  updateVersionLabels();
  document.documentElement.lang = lang();
  theme();
  renderMenus();
  $('#nav').innerHTML = Object.keys(views).map(navButton).join('');
  $('#title').textContent = t(page);
  $('#breadcrumb').textContent = t('workspace');
  $('#local').textContent = t('local');
  $('#new').innerHTML = icon('plus') + esc(t('new'));
  $('#close').setAttribute('aria-label', t('cancel'));
  $('#menubar').setAttribute('aria-label', message('Menú de aplicación', 'Application menu'));
  $('#cancel').textContent = t('cancel');
  $('#save').textContent = t('save');
  $('#content').innerHTML = views[page]();
}

function navButton(key) {
  const current = key === page;
  return `<button class="nav${current ? ' active' : ''}" data-action="nav:${key}"${current ? ' aria-current="page"' : ''}>`
    + `${icon(key)}${esc(t(key))}</button>`;
}

/** Changes the view: empties the selection, redraws and shows the new view from its start. */
function openView(key) {
  page = key;
  selected.clear();
  render();
  scrollStart();
}

function scrollStart() {
  const content = $('#content');
  content.scrollTop = 0;
  content.scrollLeft = 0;
}

/**
 * Runs `fn` in a task of its own once the page as it stands has been drawn (after the next animation
 * frame). A dialog of the web view's own, such as the print dialog or a question, stands over
 * whatever was drawn last, so a change made just before it must reach the screen first.
 */
function afterDrawn(fn) {
  requestAnimationFrame(() => setTimeout(fn));
}

const darkScheme = matchMedia('(prefers-color-scheme: dark)');

/** Applies the appearance: dark by preference, or by the system's colour scheme under "auto". */
function theme() {
  const preference = state.settings.theme;
  const dark = preference === 'dark' || (preference === 'auto' && darkScheme.matches);
  document.body.classList.toggle('dark', dark);
  const themeButton = $('#theme');
  themeButton.innerHTML = icon(dark ? 'sun' : 'moon');
  themeButton.setAttribute('aria-label', t('theme'));
  themeButton.title = t('theme');
}

// A change of the system colour scheme turns the page at once, without a full render.
darkScheme.addEventListener('change', theme);

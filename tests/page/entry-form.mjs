// Shared pieces of the entry-form tests: opening the form through an action string, filling its
// controls by name as a user does, and reading back what it shows.

/** Runs `actionString` as a button carrying it would, and waits for the form when `opens`. */
export async function openForm(session, actionString, opens = true) {
  await session.evaluate((s) => action(s), actionString);
  if (opens) await session.waitFor(() => document.getElementById('modal').open);
}

/**
 * Fills the open form: `values` maps a control name to its text (inputs) or option value
 * (selects). Selects are chosen and inputs typed into, in the order given.
 */
export async function fillForm(session, values) {
  for (const [name, value] of Object.entries(values)) {
    const selector = `#fields [name="${name}"]`;
    const tag = await session.evaluate((s) => document.querySelector(s).tagName, selector);
    if (tag === 'SELECT') await session.choose(selector, value);
    else await session.fill(selector, value);
  }
}

/** Runs in the page: every named control of the form as [name, value, disabled]. */
export function formControls() {
  return [...document.querySelectorAll('#fields [name]')].map((control) => [control.name, control.value, control.disabled]);
}

/** Runs in the page: the labels of the form as the user sees them, [text, shown]. */
export function formLabels() {
  return [...document.querySelectorAll('#fields label.field')].map((label) => [
    label.firstChild.textContent, getComputedStyle(label).display !== 'none' && label.getBoundingClientRect().height > 0]);
}

/**
 * Runs in the page: whether the form is open, and the notice shown (empty while hidden). After
 * `hideNotice`, the last notice shown since then, even one that has hidden itself again: on a busy
 * machine a notice's seconds on screen may pass before the test looks.
 */
export function formOutcome() {
  const toast = document.getElementById('toast');
  const shown = window.noticesSinceHidden ? window.noticesSinceHidden.at(-1) ?? ''
    : getComputedStyle(toast).display === 'none' ? '' : toast.textContent;
  return { open: document.getElementById('modal').open, notice: shown };
}

/**
 * Runs in the page: hides the notice and drops its pending hide, so that the next one is known to
 * be new, and from then on keeps the text of every notice that comes up, for `formOutcome`.
 */
export function hideNotice() {
  clearTimeout(toastTimer);
  hideToast();
  const toast = document.getElementById('toast');
  if (!window.noticesSinceHidden) {
    new MutationObserver(() => {
      if (getComputedStyle(toast).display !== 'none') window.noticesSinceHidden.push(toast.textContent);
    }).observe(toast, { childList: true, characterData: true, subtree: true, attributes: true });
  }
  window.noticesSinceHidden = [];
}

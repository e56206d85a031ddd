// ---- Save status line and notices -------------------------------------------------------------
// The footer line always tells the state of the stored ledger; a notice tells the outcome of an
// action in the toast and hides itself. There is one toast and one pending hide: a new notice
// replaces the text and restarts the time.

const toastDuration = 4500;

/** The last save status kind: "loading", "saving", "saved" or "error". */
let saveState = 'loading';
/** The pending hide of the toast, if any. */
let toastTimer = null;

function statusText(kind) {
  switch (kind) {
    case 'loading': return message('Cargando datos…', 'Loading data…');
    case 'saving': return message('Guardando…', 'Saving…');
    case 'saved': return t('saved');
    default: return message('Datos no guardados · Exporta una copia', 'Data not saved · Export a backup');
  }
}

/** Shows the save status `kind` in the footer, in the interface language of this moment. */
function status(kind) {
  saveState = kind;
  $('#status').textContent = statusText(kind);
}

// A modal dialog and its backdrop lie in the top layer, above any z-index: a notice raised while
// one is open (a refusal of the entry form) is lifted there too, as a manual popover shown after
// the dialog, or the backdrop would dim it. Otherwise it stays in the page, under the context menu.
$('#toast').popover = 'manual';

/** Shows `msg` as plain text in the toast for 4.5 seconds after the last notice. */
function notify(msg) {
  const toast = $('#toast');
  toast.textContent = msg;
  toast.style.display = 'block';
  leaveTopLayer(toast);
  if (document.querySelector('dialog:modal')) toast.showPopover();
  clearTimeout(toastTimer);
  toastTimer = setTimeout(hideToast, toastDuration);
}

function hideToast() {
  const toast = $('#toast');
  toast.style.display = 'none';
  leaveTopLayer(toast);
  toastTimer = null;
}

function leaveTopLayer(toast) {
  if (toast.matches(':popover-open')) toast.hidePopover();
}

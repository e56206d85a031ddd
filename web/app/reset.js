// ---- Data management: the panel and the reset ------------------------------------------------
// The last panel of the settings view offers the sample data and the reset. The reset deletes all
// financial data and custom categories behind a dialog in which the user types a word; the
// preferences stay exactly as they were.

Object.assign(words, {
  dataManagement: ['Gestión de datos', 'Data management'],
  loadDemo: ['Cargar datos de demostración', 'Load demo data'],
  resetData: ['Restablecer datos', 'Reset data'],
});

/** True while a reset runs: the dialog then refuses to close. */
let resetting = false;

/** Any account, transaction, budget, goal or recurring rule; categories never count. */
function hasFinancialData() {
  return ['accounts', 'transactions', 'budgets', 'goals', 'recurring'].some((key) => state[key].length > 0);
}

function dataPanel() {
  return panel('dataManagement',
    `<p class="muted">${esc(message(
      'Explora el programa con datos ficticios o elimina todos los datos financieros para empezar de nuevo. Se conservan tus preferencias.',
      'Explore the app with sample data or clear all financial data to start over. Your preferences are retained.',
    ))}</p>`
    + `<div class="toolbar">${button('loadDemo', 'demo')}${button('resetData', 'resetData', 'danger')}</div>`);
}

/** Opens the reset dialog in the interface language of this moment; an open dialog stays as it is. */
function showReset() {
  const dialog = $('#resetDialog');
  if (dialog.open) return;
  $('#resetTitle').textContent = t('resetData');
  $('#resetWarning').textContent = message(
    'Se eliminarán todas las cuentas, movimientos, presupuestos, objetivos, reglas recurrentes y categorías personalizadas, incluidos los datos reales. Se restaurarán las categorías iniciales y se conservarán tus preferencias. Esta acción no se puede deshacer sin una copia de seguridad.',
    'All accounts, transactions, budgets, goals, recurring rules and custom categories, including real data, will be deleted. Default categories will be restored and preferences retained. This cannot be undone without a backup.',
  );
  $('#resetBackup').textContent = t('backup');
  $('#resetHint').textContent = message(
    'Puedes descargar una copia JSON antes de continuar. Comprueba que se ha guardado correctamente.',
    'You can download a JSON backup before continuing. Check that it was saved successfully.',
  );
  $('#resetLabel').textContent = message('Escribe BORRAR para confirmar:', 'Type DELETE to confirm:');
  const input = $('#resetInput');
  input.value = '';
  // The word stays that of the language in which the dialog opened.
  input.dataset.token = message('BORRAR', 'DELETE');
  $('#resetError').textContent = '';
  $('#resetCancel').textContent = t('cancel');
  $('#resetConfirm').textContent = t('resetData');
  $('#resetConfirm').disabled = true;
  dialog.showModal();
  input.focus();
}

/** The typed text, trimmed, is the word exactly. */
function resetWordTyped() {
  const input = $('#resetInput');
  // The language's own trim removes exactly the white-space set the ledger uses everywhere.
  return input.value.trim() === input.dataset.token;
}

function enableResetControls(enabled) {
  for (const control of $('#resetDialog').querySelectorAll('button, input')) control.disabled = !enabled;
}

/** Replaces the ledger by the defaults with the current preferences. Never raises. */
async function resetFinancialData() {
  if (resetting || busy || !resetWordTyped()) return;
  resetting = true;
  setBusy(true);
  enableResetControls(false);
  let done = false;
  try {
    const fresh = defaults();
    fresh.settings = deepCopy(state.settings);
    await replaceLedger(fresh);
    done = true;
  } catch {
    $('#resetError').textContent = t('error');
  }
  resetting = false;
  setBusy(false);
  enableResetControls(true);
  $('#resetConfirm').disabled = !resetWordTyped();
  const dialog = $('#resetDialog');
  if (done) {
    dialog.close();
    notify(message('Datos restablecidos. Ya puedes empezar desde cero.', 'Data reset. You can now start over.'));
  } else {
    // Closed in the moment between the reset's end and its close event: the error line must show.
    if (!dialog.open) dialog.showModal();
    // Disabled while the write ran, the confirm button lost the focus: give it back for a retry.
    $('#resetConfirm').focus();
  }
}

$('#resetInput').addEventListener('input', () => {
  $('#resetConfirm').disabled = !resetWordTyped();
});
$('#resetCancel').addEventListener('click', () => $('#resetDialog').close());
$('#resetBackup').addEventListener('click', () => action('backup'));
$('#resetConfirm').addEventListener('click', resetFinancialData);
$('#resetDialog').addEventListener('cancel', (event) => {
  if (resetting) event.preventDefault();
});
// Escape pressed again without a new user activation closes a modal dialog without a cancelable
// cancel event; while a reset runs, the dialog opens again at once.
$('#resetDialog').addEventListener('close', () => {
  if (resetting) $('#resetDialog').showModal();
});

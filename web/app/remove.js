// ---- Deleting one record ---------------------------------------------------------------------
// A record that others refer to cannot be deleted; any other deletion asks first and then removes
// exactly that record, nothing that refers to it or came from it.

/** An account is used as the account of any entry, or as the destination of a transfer. */
function accountInUse(id) {
  const uses = (record) => record.account === id || (record.type === 'transfer' && record.destination === id);
  return state.transactions.some(uses) || state.recurring.some(uses);
}

/** Whether deleting the record `id` of each collection is refused because something uses it. */
const inUse = {
  accounts: accountInUse,
  categories: categoryInUse,
  budgets: () => false,
  goals: () => false,
  recurring: () => false,
  transactions: () => false,
};

function remove(collection, id) {
  if (!Object.hasOwn(inUse, collection)) return;
  if (inUse[collection](id)) {
    notify(t('inuse'));
    return;
  }
  if (!confirm(t('confirm'))) return;
  state[collection] = state[collection].filter((record) => record.id !== id);
  selected.delete(id);
  changed();
}

// ---- Recurring rules: the schedule and the posting of due occurrences -------------------------
// Nothing posts in the background: the user's "apply" turns every occurrence due up to today into
// a transaction, all together or not at all, and moves each rule's `next` forward.

/** Occurrences one rule may post in one run; a rule left far behind catches up over several runs. */
const postingCap = 1200;

/**
 * The occurrence after `day` ("YYYY-MM-DD"). Weekly: seven days later. Monthly and yearly: one or
 * twelve months after the month of `day`, on the `anchor` day or the month's last day when it is
 * shorter, so a short month never shifts the months after it. Reckoned on the UTC calendar, so no
 * time zone or clock change moves a date.
 */
function nextDate(day, frequency, anchor) {
  const year = +day.slice(0, 4);
  const month = +day.slice(5, 7) - 1;
  if (frequency === 'weekly') {
    const noon = new Date(Date.UTC(2000, 0, 1, 12));
    noon.setUTCFullYear(year, month, +day.slice(8, 10) + 7); // setUTCFullYear keeps years 0-99 as they are
    return calendarDate(noon.getUTCFullYear(), noon.getUTCMonth() + 1, noon.getUTCDate());
  }
  const target = year * 12 + month + (frequency === 'yearly' ? 12 : 1);
  const targetYear = Math.floor(target / 12);
  const targetMonth = (target % 12) + 1;
  const length = targetMonth === 2 && leapYear(targetYear) ? 29 : monthLengths[targetMonth - 1];
  return calendarDate(targetYear, targetMonth, Math.min(anchor, length));
}

function calendarDate(year, month, day) {
  return `${String(year).padStart(4, '0')}-${twoDigits(month)}-${twoDigits(day)}`;
}

/**
 * Posts every due occurrence of every rule, rule by rule in stored order, at most `postingCap` per
 * rule, on a copy of the ledger that replaces it only when valid as a whole. Reports the outcome
 * itself: the dispatcher does not wait for it, so nothing it raises would reach the user.
 */
async function apply() {
  let count = 0;
  let more = false;
  try {
    const work = deepCopy(state);
    const today = date();
    for (const rule of work.recurring) {
      let made = 0;
      while (rule.next <= today && made < postingCap) {
        const following = nextDate(rule.next, rule.frequency, rule.anchor);
        // A step past 9999-12-31 has no date: the rule stops at its last one instead of failing every run.
        if (!validDate(following)) break;
        work.transactions.push({
          id: uid(), type: rule.type, description: rule.description, amount: rule.amount, account: rule.account,
          category: rule.category, destination: '', date: rule.next, notes: '',
        });
        rule.next = following;
        made += 1;
      }
      count += made;
      if (made === postingCap && rule.next <= today) more = true;
    }
    if (count > 0) {
      validate(work);
      state = work;
    }
  } catch (error) {
    notify(error.message);
    return;
  }
  if (count === 0) {
    notify(`${t('posted')}: 0`);
    return;
  }
  // `work` was validated as a whole just above and has not changed since.
  if (await changed(true)) {
    notify(`${t('posted')}: ${count}${more ? message(' · Quedan pendientes; vuelve a pulsar.', ' · More remain; run again.') : ''}`);
  }
}

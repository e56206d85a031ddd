// ---- Application version ---------------------------------------------------------------------
// The page keeps no version number of its own: the footer and the about dialog show what the
// desktop host answers. The host is asked once per page load; every caller shares that one query.

/** @type {string|null} the host's answer, trimmed; null while none is known */
let distributionVersion = null;
/** @type {Promise<string|null>|null} the version query of this page load, once started */
let distributionVersionTask = null;

/** Starts the version query on the first call; every call returns the same query. */
function loadDistributionVersion() {
  if (!distributionVersionTask) distributionVersionTask = askDistributionVersion();
  return distributionVersionTask;
}

/** Asks the host; any failure, or an answer that is not a non-blank text, means no version. */
async function askDistributionVersion() {
  try {
    const answer = await window.pennaroHost.application.getVersion();
    distributionVersion = typeof answer === 'string' && answer.trim() ? answer.trim() : null;
  } catch {
    distributionVersion = null;
  }
  updateVersionLabels();
  return distributionVersion;
}

/** Writes the version into the footer and the about dialog, in the interface language. */
function updateVersionLabels() {
  $('#footerVersion').textContent = distributionVersion ? ' · ' + distributionVersion : '';
  $('#aboutVersion').textContent = aboutText[lang()].version + ' '
    + (distributionVersion ?? message('no disponible', 'unavailable'));
}

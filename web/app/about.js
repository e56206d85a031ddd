// ---- About dialog ----------------------------------------------------------------------------
// What the application is, which version runs, who made it and that the data stay on this
// computer. Its one button opens the maker's web site in the default browser through the bridge.

/** The maker's web site: what the web button opens and what the error line tells to visit. */
const aboutWebsite = 'https://tavoropennaro.example/';

/** The dialog's texts, one record per language. */
const aboutText = {
  es: {
    title: 'Acerca de Tavoro Pennaro',
    version: 'Versión',
    description: 'Contabilidad personal y del hogar: ingresos, gastos, presupuestos y ahorro.',
    developer: 'Desarrollado por RiradoZero',
    privacy: 'Tus datos financieros se almacenan localmente. No se requiere conexión a Internet ni registro.',
    close: 'Cerrar',
    error: `No se pudo abrir el navegador. Puedes visitar ${aboutWebsite} manualmente.`,
  },
  en: {
    title: 'About Tavoro Pennaro',
    version: 'Version',
    description: 'Personal and household finances: income, expenses, budgets and savings.',
    developer: 'Developed by RiradoZero',
    privacy: 'Your financial data is stored locally. No internet connection or account is required.',
    close: 'Close',
    error: `Could not open the browser. You can visit ${aboutWebsite} manually.`,
  },
};

/** Writes every text in the interface language and opens the dialog, its close button focused. */
function showAbout() {
  const text = aboutText[lang()];
  $('#aboutTitle').textContent = text.title;
  $('#aboutDescription').textContent = text.description;
  $('#aboutDeveloper').textContent = text.developer;
  $('#aboutPrivacy').textContent = text.privacy;
  $('#aboutClose').textContent = text.close;
  updateVersionLabels();
  $('#aboutX').setAttribute('aria-label', text.close);
  $('#aboutError').hidden = true;
  $('#aboutDialog').showModal();
  // Changes nothing once the version is known or the query has ended; otherwise the version line
  // is rewritten in place when the answer arrives.
  loadDistributionVersion();
}

/** Hands the maker's address to the bridge; any failure shows the error line, never its own message. */
async function openAboutWebsite() {
  const web = $('#aboutWeb');
  const error = $('#aboutError');
  // Disabled while an attempt runs, so repeated clicks start no second one.
  web.disabled = true;
  error.hidden = true;
  try {
    await TavoroDesktop.openExternal(aboutWebsite);
  } catch {
    error.textContent = aboutText[lang()].error;
    error.hidden = false;
  }
  web.disabled = false;
}

$('#aboutWeb').addEventListener('click', openAboutWebsite);
for (const selector of ['#aboutX', '#aboutClose']) $(selector).addEventListener('click', () => $('#aboutDialog').close());

words.about = [aboutText.es.title, aboutText.en.title];

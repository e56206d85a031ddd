// ---- Language, regions and currencies ---------------------------------------------------------
// The interface language and the formatting locale are independent: both start from the web
// view's language unless the preferences name one. Nothing here is cached, so a changed
// preference shows at the next render.

/** Region code → the currency a new ledger starts with there. */
const regionCurrencies = Object.freeze({
  US: 'USD', GB: 'GBP', CA: 'CAD', AU: 'AUD', NZ: 'NZD', CH: 'CHF', MX: 'MXN', AR: 'ARS',
  CO: 'COP', CL: 'CLP', PE: 'PEN', UY: 'UYU', PY: 'PYG', BO: 'BOB', VE: 'VES', CR: 'CRC',
  GT: 'GTQ', HN: 'HNL', NI: 'NIO', DO: 'DOP', CU: 'CUP', PA: 'PAB', SV: 'USD', EC: 'USD',
  PR: 'USD', GQ: 'XAF', BR: 'BRL', JP: 'JPY', CN: 'CNY', IN: 'INR', KR: 'KRW', NO: 'NOK',
  SE: 'SEK', DK: 'DKK', PL: 'PLN', CZ: 'CZK', HU: 'HUF', RO: 'RON', TR: 'TRY', ZA: 'ZAR',
  SG: 'SGD', HK: 'HKD', TW: 'TWD', TH: 'THB', ID: 'IDR', MY: 'MYR', PH: 'PHP', VN: 'VND',
  IL: 'ILS', SA: 'SAR', AE: 'AED', EG: 'EGP', MA: 'MAD', UA: 'UAH', IS: 'ISK', KE: 'KES',
  NG: 'NGN', PK: 'PKR', BD: 'BDT', RU: 'RUB', ES: 'EUR', FR: 'EUR', DE: 'EUR', IT: 'EUR',
  PT: 'EUR', NL: 'EUR', BE: 'EUR', AT: 'EUR', IE: 'EUR', FI: 'EUR', GR: 'EUR', CY: 'EUR',
  MT: 'EUR', LU: 'EUR', SK: 'EUR', SI: 'EUR', EE: 'EUR', LV: 'EUR', LT: 'EUR', HR: 'EUR',
  BG: 'EUR', AD: 'EUR', MC: 'EUR', SM: 'EUR', VA: 'EUR',
});

/** Regions whose automatic interface language is Spanish. */
const spanishRegions = new Set(['ES', 'MX', 'AR', 'CO', 'CL', 'PE', 'UY', 'PY', 'BO', 'VE', 'CR',
  'GT', 'HN', 'NI', 'DO', 'CU', 'PA', 'SV', 'EC', 'PR', 'GQ']);

/** Every currency a ledger may carry, sorted by code. */
const currencyList = Object.freeze([...new Set(Object.values(regionCurrencies))].sort());

/**
 * The regional formats offered: a Spanish tag for each Spanish-speaking region, the five main
 * English ones, then an English tag for every region of the currency table (so those five appear
 * twice; `regionNames` keeps the first).
 */
const regionList = Object.freeze([
  'es-ES', 'es-MX', 'es-AR', 'es-CO', 'es-CL', 'es-PE', 'es-UY', 'es-EC', 'es-VE', 'es-BO', 'es-PY',
  'es-CR', 'es-GT', 'es-HN', 'es-NI', 'es-DO', 'es-CU', 'es-PA', 'es-SV', 'es-PR', 'es-GQ',
  'en-US', 'en-GB', 'en-CA', 'en-AU', 'en-NZ',
  ...Object.keys(regionCurrencies).map((region) => `en-${region}`),
]);

const regionTags = new Set(regionList);

/** The web view's locale; "en-US" when its language tag is missing, empty or malformed. */
function systemLocale() {
  try {
    return new Intl.Locale(navigator.language || 'en-US');
  } catch {
    return new Intl.Locale('en-US');
  }
}

/** The region of the web view's language, or of its likely expansion (es → ES); undefined if none. */
function systemRegion() {
  const locale = systemLocale();
  return locale.region ?? locale.maximize().region;
}

/** The interface language, "es" or "en". */
function lang() {
  const preference = state.settings.lang;
  if (preference !== 'auto') return preference;
  return systemLocale().language === 'es' || spanishRegions.has(systemRegion()) ? 'es' : 'en';
}

/** The locale tag handed to every number, currency and date formatter. */
function locale() {
  const region = state.settings.region;
  return region && region !== 'auto' ? region : systemLocale().toString();
}

function validRegion(tag) {
  return tag === 'auto' || regionTags.has(tag);
}

/** [tag, label] pairs of the regional formats, one per tag, sorted by label in the interface language. */
function regionNames() {
  const language = lang();
  const names = new Intl.DisplayNames([language], { type: 'region' });
  const collator = new Intl.Collator(language);
  return [...regionTags]
    .map((tag) => [tag, `${names.of(tag.split('-')[1])} · ${tag}`])
    .sort((a, b) => collator.compare(a[1], b[1]));
}

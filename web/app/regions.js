// ---- Language, regions and currencies ---------------------------------------------------------
// The interface language and the formatting locale are independent: both start from the web
// view's language unless the preferences name one. Both are read at every call, so a changed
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

// Parsing a tag and maximizing it cost far more than everything else a word lookup or a format
// does, and views ask thousands of times per render. The parsed locale is therefore kept beside the
// tag it came from and parsed again whenever the web view's language differs from that tag, so
// every answer is that of a fresh parse.
let systemTag;      // the web view's language at the last parse
let systemParsed;   // what that parse gave: locale, canonical tag, region, automatic language

function systemInfo() {
  const tag = navigator.language;
  if (systemParsed === undefined || tag !== systemTag) {
    let locale;
    try {
      locale = new Intl.Locale(tag || 'en-US');
    } catch {
      locale = new Intl.Locale('en-US');
    }
    const region = locale.region ?? locale.maximize().region;
    const language = locale.language === 'es' || spanishRegions.has(region) ? 'es' : 'en';
    systemParsed = { locale, tag: locale.toString(), region, language };
    systemTag = tag;
  }
  return systemParsed;
}

/** The web view's locale; "en-US" when its language tag is missing, empty or malformed. */
function systemLocale() {
  return systemInfo().locale;
}

/** The region of the web view's language, or of its likely expansion (es → ES); undefined if none. */
function systemRegion() {
  return systemInfo().region;
}

/** The interface language, "es" or "en". */
function lang() {
  const preference = state.settings.lang;
  return preference !== 'auto' ? preference : systemInfo().language;
}

/** The locale tag handed to every number, currency and date formatter. */
function locale() {
  const region = state.settings.region;
  return region && region !== 'auto' ? region : systemInfo().tag;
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

// ---- Values: amounts, dates, identifiers and markup text --------------------------------------
// Amounts are integer hundredths everywhere; they become decimal only when text is produced.
// Dates are "YYYY-MM-DD" text, so their text order is their calendar order.

/** Largest magnitude of one stored amount, in hundredths (10,000,000,000.00 currency units). */
const maxAmount = 1000000000000;

const amountPattern = /^-?\d+(?:\.\d{1,2})?$/;
const markupCharacter = /[&<>"']/;
const markupCharacters = /[&<>"']/g;
const markupReferences = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

function $(selector) {
  return document.querySelector(selector);
}

/** Text safe inside markup text and quoted attribute values; null and undefined give "". */
function esc(value) {
  if (value == null) return '';
  const text = String(value);
  // Most texts hold no such character; a test is far cheaper than a replacing pass, and tables escape thousands.
  return markupCharacter.test(text) ? text.replace(markupCharacters, (c) => markupReferences[c]) : text;
}

// Random bytes for 256 ids, drawn in one call: a UUID from the platform for each record costs
// Chromium several times more, which an import of 100000 rows feels.
const uidBytes = new Uint8Array(16 * 256);
let uidNext = uidBytes.length;
const hexCodes = Uint8Array.from('0123456789abcdef', (digit) => digit.charCodeAt(0));
// Where the two hex digits of each byte go in the 8-4-4-4-12 form; the hyphens stay put.
const uidPlaces = Array.from({ length: 16 }, (_, k) => 2 * k + (k >= 4) + (k >= 6) + (k >= 8) + (k >= 10));
const uidCodes = new Uint16Array(36);
for (const at of [8, 13, 18, 23]) uidCodes[at] = 45;

/** A new record id: a random version 4 UUID from the platform's cryptographic random source, or
 * base-36 time and random digits where the platform has no UUID source (the web view offers one
 * only to secure origins). */
function uid() {
  if (typeof crypto === 'undefined' || typeof crypto.randomUUID !== 'function') {
    return Date.now().toString(36) + Math.random().toString(36).slice(2);
  }
  if (uidNext === uidBytes.length) {
    crypto.getRandomValues(uidBytes);
    uidNext = 0;
  }
  const b = uidBytes;
  const i = uidNext;
  uidNext += 16;
  b[i + 6] = (b[i + 6] & 0x0f) | 0x40; // version 4
  b[i + 8] = (b[i + 8] & 0x3f) | 0x80; // the RFC 4122 variant
  for (let k = 0; k < 16; k++) {
    const at = uidPlaces[k];
    uidCodes[at] = hexCodes[b[i + k] >> 4];
    uidCodes[at + 1] = hexCodes[b[i + k] & 15];
  }
  // Made in one piece from the codes, the text is flat at once: no chain of joined pieces to collect.
  return String.fromCharCode.apply(null, uidCodes);
}

function twoDigits(number) {
  return String(number).padStart(2, '0');
}

/** Today in the local time zone. */
function date() {
  const now = new Date();
  return `${String(now.getFullYear()).padStart(4, '0')}-${twoDigits(now.getMonth() + 1)}-${twoDigits(now.getDate())}`;
}

/** Hundredths of a long digit run; BigInt keeps it from being rounded into range. Infinity past `maxAmount`. */
function longCents(whole, fraction) {
  const hundredths = BigInt(whole) * 100n + BigInt(fraction.padEnd(2, '0'));
  return hundredths > BigInt(maxAmount) ? Infinity : Number(hundredths);
}

/**
 * Decimal text ("-12.5") to hundredths (-1250). Raises `invalid` on any other notation and on a
 * magnitude above `maxAmount`.
 */
function cents(text) {
  const value = String(text);
  if (!amountPattern.test(value)) throw new Error(t('invalid'));
  const negative = value[0] === '-';
  const [whole, fraction = ''] = (negative ? value.slice(1) : value).split('.');
  // Up to ten whole digits plain numbers are exact (far below 2^53) and many times faster than
  // BigInt, which a file of 100000 amounts feels.
  const amount = whole.length <= 10 ? +whole * 100 + +fraction.padEnd(2, '0') : longCents(whole, fraction);
  if (amount > maxAmount) throw new Error(t('invalid'));
  return negative && amount !== 0 ? -amount : amount;
}

// Formatters are costly to build and views format thousands of amounts and dates per render. Each
// depends only on the locale tag and its options, never on the ledger, so it is built once per key.
const currencyFormats = new Map();
const dateFormats = new Map();

/**
 * The two currency formatters of a locale and currency: with the currency's own fraction digits
 * for whole units, and with at least two for an amount that has hundredths.
 */
function currencyFormat(tag, currency) {
  const key = `${tag}|${currency}`;
  let pair = currencyFormats.get(key);
  if (!pair) {
    const digits = new Intl.NumberFormat(tag, { style: 'currency', currency }).resolvedOptions().maximumFractionDigits;
    const build = (maximumFractionDigits) => new Intl.NumberFormat(tag, { style: 'currency', currency, maximumFractionDigits });
    pair = { whole: build(digits), hundredths: build(Math.max(digits, 2)) };
    currencyFormats.set(key, pair);
  }
  return pair;
}

/** A date formatter of the locale `tag` with `options` (one of a few fixed option sets, named by `name`). */
function dateFormat(tag, name, options) {
  const key = `${tag}|${name}`;
  let format = dateFormats.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(tag, options);
    dateFormats.set(key, format);
  }
  return format;
}

/**
 * Hundredths as currency text in the ledger's currency and the formatting locale. A currency
 * without minor units still shows a non-zero hundredths part (JPY 550 → ¥5.5), never rounds it away.
 */
function money(amount) {
  return moneyFormat()(amount);
}

/** `money` for the ledger's currency and the formatting locale of this moment, for formatting many amounts at once. */
function moneyFormat() {
  const pair = currencyFormat(locale(), state.settings.currency);
  // Adding 0 turns a negative zero into zero, which the formatter would otherwise sign.
  return (amount) => (amount % 100 === 0 ? pair.whole : pair.hundredths).format(amount / 100 + 0);
}

const monthLengths = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

function leapYear(year) {
  return year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0);
}

/** The number that the ASCII digits of `text` from `start` to `end` write, or -1 if one is no digit. */
function digits(text, start, end) {
  let number = 0;
  for (let i = start; i < end; i++) {
    const digit = text.charCodeAt(i) - 48;
    if (digit < 0 || digit > 9) return -1;
    number = number * 10 + digit;
  }
  return number;
}

/**
 * True only for "YYYY-MM-DD" text (ASCII digits) naming a real day of the proleptic Gregorian
 * calendar. Computed from the digits rather than through Date, whose parsing of impossible days
 * varies between engines; the answer is the same as a round trip through midnight UTC.
 */
function validDate(value) {
  if (typeof value !== 'string' || value.length !== 10 || value[4] !== '-' || value[7] !== '-') return false;
  // Read digit by digit: every transaction is checked at each save and at start-up.
  const year = digits(value, 0, 4);
  const month = digits(value, 5, 7);
  const day = digits(value, 8, 10);
  if (year < 0 || month < 1 || month > 12 || day < 1) return false;
  return day <= (month === 2 && leapYear(year) ? 29 : monthLengths[month - 1]);
}

/**
 * Empties `map` as soon as the current run of page code has ended (at the next microtask
 * checkpoint), so that what a render or a handler puts there never outlives it.
 */
function forThisRun(map) {
  if (map.size === 0) queueMicrotask(() => map.clear());
  return map;
}

// A table shows many rows of the same few days; the locale's date text of each is made once per run.
const localDates = new Map();

/** A valid date in the display form of the preference `dateFormat`. */
function fmtdate(text) {
  const [year, month, day] = text.split('-');
  switch (state.settings.dateFormat) {
    case 'iso': return text;
    case 'dmy': return `${day}/${month}/${year}`;
    case 'mdy': return `${month}/${day}/${year}`;
    default: {
      const tag = locale();
      const key = `${tag}|${text}`;
      let shown = localDates.get(key);
      if (shown === undefined) {
        shown = localDate(tag, +year, +month, +day);
        forThisRun(localDates).set(key, shown);
      }
      return shown;
    }
  }
}

const numericDate = Object.freeze({ year: 'numeric', month: 'numeric', day: 'numeric' });

/** The locale's numeric date, taken from local noon so that no time zone or clock change shifts the day. */
function localDate(tag, year, month, day) {
  const noon = new Date(2000, 0, 1, 12);
  noon.setFullYear(year, month - 1, day); // setFullYear keeps years 0-99 as they are
  return dateFormat(tag, 'numeric', numericDate).format(noon);
}

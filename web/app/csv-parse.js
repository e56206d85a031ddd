// ---- CSV parsing ---------------------------------------------------------------------------------
// A strict reader of the CSV file format: comma separated, quoted fields may hold commas, quotes
// (doubled) and line breaks, lines end in CR LF, LF or CR. Nothing is trimmed, and a quote in the
// wrong place refuses the whole text rather than guessing what was meant.

const comma = 44;
const quote = 34;
const carriageReturn = 13;
const lineFeed = 10;

/** The rows of `text`, each a list of field texts, without rows whose fields are all empty. */
function parseCSV(text) {
  const s = String(text);
  const end = s.length;
  const rows = [];
  let row = [];
  let filled = false; // some field of the row is not empty
  let i = s.charCodeAt(0) === 0xfeff ? 1 : 0;
  for (;;) {
    let field;
    if (s.charCodeAt(i) === quote) {
      // A quoted field: copy up to each quote; a doubled quote is one quote, any other closes.
      field = '';
      let from = i + 1;
      for (;;) {
        const at = s.indexOf('"', from);
        if (at < 0) throw new Error(t('invalid'));
        if (s.charCodeAt(at + 1) === quote) {
          field += s.slice(from, at + 1);
          from = at + 2;
        } else {
          field += s.slice(from, at);
          i = at + 1;
          break;
        }
      }
      const next = s.charCodeAt(i);
      if (i < end && next !== comma && next !== carriageReturn && next !== lineFeed) throw new Error(t('invalid'));
    } else {
      const start = i;
      for (; i < end; i++) {
        const c = s.charCodeAt(i);
        if (c === comma || c === carriageReturn || c === lineFeed) break;
        if (c === quote) throw new Error(t('invalid'));
      }
      field = s.slice(start, i);
    }
    row.push(field);
    if (field !== '') filled = true;
    if (i >= end) break;
    const separator = s.charCodeAt(i++);
    if (separator === comma) continue;
    if (separator === carriageReturn && s.charCodeAt(i) === lineFeed) i++;
    if (filled) rows.push(row);
    row = [];
    filled = false;
  }
  if (filled) rows.push(row);
  return rows;
}

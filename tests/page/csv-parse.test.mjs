// The CSV reader: every parsing rule, and a public corpus of CSV edge cases.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { openLedgerPage } from './ledger-storage.mjs';

const invalid = 'invalid';

/** In the page: the rows of each text, or "invalid" with the message when it is refused. */
function parseAll([texts, language]) {
  state.settings.lang = language;
  return texts.map((text) => {
    try {
      return parseCSV(text);
    } catch (error) {
      return ['invalid', error.message];
    }
  });
}

const rules = [
  ['an empty text has no rows', '', []],
  ['blank lines, lines of commas and one empty quoted field are dropped', '\n\r\n,,\r""\n"",""', []],
  ['the byte-order mark at the start is removed once', '\ufeff\ufeffa,b', [['\ufeffa', 'b']]],
  ['a byte-order mark elsewhere stays', 'a\n\ufeff', [['a'], ['\ufeff']]],
  ['CR LF, LF and CR each end a line', 'a\r\nb\nc\rd', [['a'], ['b'], ['c'], ['d']]],
  ['CR CR LF is two line ends', 'a\r\r\nb', [['a'], ['b']]],
  ['LF CR is two line ends', 'a\n\rb', [['a'], ['b']]],
  ['a final line end adds no row', 'a,b\r\n', [['a', 'b']]],
  ['a row with a non-empty field keeps all its empty fields', 'a,,\n,b', [['a', '', ''], ['', 'b']]],
  ['spaces belong to the field', ' a , b ', [[' a ', ' b ']]],
  ['commas, quotes and line ends inside quotes', '"a,b","c\r\nd","e""f","""",""""""', [['a,b', 'c\r\nd', 'e"f', '"', '""']]],
  ['a lone CR inside quotes stays', '"x\ry"', [['x\ry']]],
  ['an empty quoted field beside others', 'a,"",b', [['a', '', 'b']]],
  ['rows of different widths are all kept', 'a\nb,c,d', [['a'], ['b', 'c', 'd']]],
  ['other characters are plain text', "'=1+1,@x,\t,<b>", [["'=1+1", '@x', '\t', '<b>']]],
  ['a quote inside an unquoted field', 'ab"c', invalid],
  ['a quote at the end of an unquoted field', 'abc"', invalid],
  ['a character after the closing quote', '"a"b', invalid],
  ['a space after the closing quote', '"a" ,b', invalid],
  ['a space before the opening quote', 'a, "b"', invalid],
  ['an unterminated quoted field', 'a,"b\nc', invalid],
  ['a quoted field that ends in a doubled quote', '"a""', invalid],
  ['a lone quote', '"', invalid],
  ['a bad field on a later row', 'a,b\nc,d"', invalid],
];

test('parsing rules', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  for (const [language, message] of [['en', 'Invalid data'], ['es', 'Datos no válidos']]) {
    await t.test(`each rule (${language})`, async () => {
      const seen = await session.evaluate(parseAll, [rules.map(([, text]) => text), language]);
      assert.deepEqual(seen.map((rows, i) => [rules[i][0], rows]),
        rules.map(([name, , rows]) => [name, rows === invalid ? [invalid, message] : rows]));
    });
  }
});

// Each case of the corpus, with what this reader makes of it. The reader follows the corpus except
// where its stricter rules refuse a file, and says why.
const corpusFolder = path.dirname(createRequire(import.meta.url).resolve('csv-spectrum/package.json'));
const refusals = {
  // The cell 37°36'37.8"N holds a double quote in an unquoted field: refused rather than guessed at.
  location_coordinates: 'a double quote inside an unquoted field',
};

function corpusCases() {
  return fs.readdirSync(path.join(corpusFolder, 'csvs')).sort().map((file) => {
    const name = path.basename(file, '.csv');
    const text = fs.readFileSync(path.join(corpusFolder, 'csvs', file), 'utf8');
    const records = [JSON.parse(fs.readFileSync(path.join(corpusFolder, 'json', `${name}.json`), 'utf8'))].flat();
    const rows = [Object.keys(records[0]), ...records.map((record) => Object.values(record))];
    return { name, text, expected: Object.hasOwn(refusals, name) ? [invalid, 'Invalid data'] : rows };
  });
}

test('the csv-spectrum corpus', async (t) => {
  const cases = corpusCases();
  assert.ok(cases.length >= 12, 'the corpus is installed whole');
  const session = await openLedgerPage(t, { language: 'en-US' });
  const seen = await session.evaluate(parseAll, [cases.map(({ text }) => text), 'en']);
  for (const [i, { name, expected }] of cases.entries()) {
    await t.test(Object.hasOwn(refusals, name) ? `${name}: refused, ${refusals[name]}` : name, () => {
      assert.deepEqual(seen[i], expected);
    });
  }
});

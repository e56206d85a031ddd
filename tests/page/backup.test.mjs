// The JSON backup and its restore, as a user works them through the File menu and the file
// chooser: the exact text of a backup, the restore question, a file restored and backed up again,
// every refusal in both languages, a failed write, and how the file's bytes are decoded.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  ledger, openLedgerPage, readDatabase, startFrom, writeControlScript, statusAndNotice, pageErrors,
} from './ledger-storage.mjs';
import {
  takeBackup, file, chooseThrough, notice, dismissNotice, screenState, inits, recordBlobTypes,
} from './file-intake.mjs';

// A hand-built ledger as its backup must read: accents, a tab, line feeds, the short escapes, control
// characters as \u00XX, DEL and a character beyond the BMP unescaped, unpaired surrogates escaped,
// a slash, empty lists, a category without an English name, members this program does not know at
// the top, in the preferences and in a record, and no region or date format.
const handBuilt = String.raw`{
  "version": 1,
  "settings": {
    "lang": "en",
    "theme": "light",
    "currency": "EUR",
    "shade": "sepia"
  },
  "accounts": [
    {
      "id": "acc-1",
      "name": "Cuenta / Ahorro año",
      "kind": "bank",
      "initial": -1250
    }
  ],
  "transactions": [
    {
      "id": "tx_1",
      "date": "2025-02-28",
      "type": "expense",
      "description": "Café\tcon leche\nsegunda línea \"dicho\" \\ fin",
      "amount": 350,
      "account": "acc-1",
      "category": "cafe",
      "destination": "",
      "notes": "\b\f\r \u0001\u001f${'\u007f'} 😀 \ud800 \udc00",
      "receipt": {
        "kept": true,
        "pages": []
      }
    }
  ],
  "budgets": [],
  "goals": [],
  "recurring": [],
  "categories": [
    {
      "id": "cafe",
      "name": "Cafetería",
      "type": "expense",
      "color": "#A0b1C2",
      "symbol": "edit"
    }
  ],
  "comment": "hecho a mano"
}`;

// A small ledger in Spanish with every preference set.
const spanish = JSON.stringify({
  ...ledger({ lang: 'es', theme: 'dark' }),
  settings: { lang: 'es', theme: 'dark', currency: 'EUR', region: 'es-ES', dateFormat: 'dmy' },
});

const words = {
  es: { invalid: 'Datos no válidos', saved: 'Datos guardados', error: 'No se pudo guardar. Exporta una copia de seguridad.',
    question: 'La restauración sustituirá todos los datos actuales. ¿Continuar?', title: 'Resumen' },
  en: { invalid: 'Invalid data', saved: 'Data saved', error: 'Could not save. Export a backup.',
    question: 'Restoring replaces all current data. Continue?', title: 'Overview' },
};

// Files that restore refuses; `detail` is "parser" where the JSON parser's own message follows the prefix.
const refusals = [
  { name: 'not JSON', content: 'date,type,account\n2024-01-01,income,Main', detail: 'parser' },
  { name: 'JSON that is no ledger', content: '{"version": 1, "settings": {}}', detail: 'invalid' },
  { name: 'a ledger of version 2', content: JSON.stringify({ ...ledger(), version: 2 }), detail: 'invalid' },
  { name: 'an empty file', content: '', detail: 'parser' },
];

/** Runs in the page: the JSON parser's own message for `text`. */
function parserMessage(text) {
  try {
    JSON.parse(text);
    return null;
  } catch (error) {
    return error.message;
  }
}

/** The local day in a time zone, "YYYY-MM-DD". */
function localDay(timeZone) {
  return new Intl.DateTimeFormat('en-CA', { timeZone, year: 'numeric', month: '2-digit', day: '2-digit' }).format(new Date());
}

function setWrites(session, mode) {
  return session.evaluate((value) => { window.writeControl.mode = value; }, mode);
}

test('backup and restore', async (t) => {
  // A time zone far from UTC, so that the file name shows the local day, not the UTC one.
  const timeZone = 'Pacific/Kiritimati';
  const session = await openLedgerPage(t, { language: 'en-US', timezone: timeZone, ...inits([writeControlScript], [recordBlobTypes]) });
  await startFrom(session, JSON.parse(handBuilt));
  const stored = async () => (await session.evaluate(readDatabase)).state;

  /**
   * Chooses a file for restore and expects it refused with `expected` and nothing changed; the
   * question comes only when the file holds a valid ledger.
   */
  async function expectRefused(chosen, expected, questionAsked = false) {
    await session.evaluate(dismissNotice);
    const before = [await session.evaluate(screenState), await stored(), session.questions.length + (questionAsked ? 1 : 0)];
    await chooseThrough(session, 'restore', chosen);
    assert.equal(await session.evaluate(notice), expected);
    assert.deepEqual([await session.evaluate(screenState), await stored(), session.questions.length], before);
  }

  async function refusalsIn(language) {
    for (const refusal of refusals) {
      await t.test(`${refusal.name} is refused in ${language === 'es' ? 'Spanish' : 'English'} and changes nothing`, async () => {
        const detail = refusal.detail === 'parser' ? await session.evaluate(parserMessage, refusal.content) : words[language].invalid;
        assert.ok(detail);
        await expectRefused(file('chosen.json', refusal.content), `${words[language].invalid}: ${detail}`);
      });
    }
  }

  await t.test('writes the ledger exactly, under its name and media type', async () => {
    const backup = await takeBackup(session);
    assert.equal(backup.text, handBuilt);
    assert.equal(backup.name, `pennaro-backup-${localDay(timeZone)}.json`);
    assert.deepEqual(await session.evaluate(() => window.blobTypes), ['application/json']);
  });

  await t.test('holds the changes that storage failed to keep', async () => {
    await setWrites(session, 'fail');
    await session.click('#theme');
    await session.waitFor(() => document.getElementById('status').textContent === 'Data not saved · Export a backup');
    const backup = JSON.parse((await takeBackup(session)).text);
    assert.equal(backup.settings.theme, 'dark');
    assert.equal((await stored()).settings.theme, 'light');
    await setWrites(session, 'pass');
  });

  await t.test('Cancel at the question changes nothing and shows nothing', async () => {
    await session.evaluate(dismissNotice);
    const before = [await session.evaluate(screenState), await stored()];
    session.answerConfirm(false);
    await chooseThrough(session, 'restore', file('spanish.json', spanish));
    session.answerConfirm(true);
    assert.equal(session.questions.at(-1), words.en.question);
    assert.deepEqual([await session.evaluate(screenState), await stored()], before);
    assert.equal(await session.evaluate(notice), '');
  });

  await t.test('OK replaces the ledger and switches the page to the restored language', async () => {
    await session.click('#nav button[data-action="nav:accounts"]');
    await chooseThrough(session, 'restore', file('spanish.json', spanish));
    assert.equal(session.questions.at(-1), words.en.question);
    assert.deepEqual(await session.evaluate(statusAndNotice), { status: words.es.saved, notice: words.es.saved });
    assert.deepEqual(await session.evaluate(() => [document.documentElement.lang, document.getElementById('title').textContent]),
      ['es', words.es.title]);
    assert.deepEqual(await stored(), JSON.parse(spanish));
  });

  await refusalsIn('es');

  await t.test('a restored backup is backed up again byte for byte, still without region and date format', async () => {
    await chooseThrough(session, 'restore', file('pennaro-backup.json', handBuilt));
    assert.equal(session.questions.at(-1), words.es.question);
    assert.equal(await session.evaluate(notice), words.en.saved);
    assert.equal((await takeBackup(session)).text, handBuilt);
    assert.deepEqual(await stored(), JSON.parse(handBuilt));
  });

  await refusalsIn('en');

  await t.test('a CSV file chosen for restore fails with the JSON message', async () => {
    const csv = '\uFEFF"date","type","account","category","description","amount","destination","notes"';
    // The byte-order mark is no part of the text that the parser sees.
    await expectRefused(file('movimientos.csv', csv), `${words.en.invalid}: ${await session.evaluate(parserMessage, csv.slice(1))}`);
  });

  await t.test('a failed write changes nothing', async () => {
    await setWrites(session, 'fail');
    try {
      await expectRefused(file('spanish.json', spanish), `${words.en.invalid}: ${words.en.error}`, true);
    } finally {
      await setWrites(session, 'pass');
    }
  });

  await t.test('a failure while drawing the restored ledger does not count as a failed restore', async () => {
    await session.evaluate(dismissNotice);
    await session.evaluate(() => {
      window.drawSummary = views.summary;
      views.summary = () => { throw new Error('drawing failed'); };
    });
    await chooseThrough(session, 'restore', file('spanish.json', spanish));
    await session.evaluate(() => { views.summary = window.drawSummary; });
    assert.equal(await session.evaluate(notice), words.es.saved);
    assert.deepEqual(await stored(), JSON.parse(spanish));
    assert.ok(pageErrors(session).some((error) => error.includes('drawing failed')));
  });
});

test('a chosen file is decoded as UTF-8 whatever its first bytes', async (t) => {
  const session = await openLedgerPage(t, { language: 'en-US' });
  const english = ledger({ lang: 'en' });
  const text = JSON.stringify(english);
  // The first account's name written between the bytes `head` and `tail`.
  const around = (middle) => {
    const [head, tail] = JSON.stringify({ ...english, accounts: [{ ...english.accounts[0], name: 'A|B' }, english.accounts[1]] }).split('|');
    return Buffer.concat([Buffer.from(head), Buffer.from(middle), Buffer.from(tail)]);
  };

  const restorable = [
    { name: 'a leading UTF-8 byte-order mark is dropped', bytes: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(text)]), account: 'Main' },
    { name: 'malformed bytes become U+FFFD', bytes: around([0xc3, 0x28, 0xff]), account: 'A\uFFFD(\uFFFDB' },
  ];
  for (const { name, bytes, account } of restorable) {
    await t.test(name, async () => {
      await chooseThrough(session, 'restore', file('ledger.json', bytes));
      assert.equal(await session.evaluate(notice), 'Data saved');
      assert.equal((await session.evaluate(readDatabase)).state.accounts[0].name, account);
    });
  }

  await t.test('a UTF-16 byte-order mark does not switch the encoding', async () => {
    const bytes = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, 'utf16le')]);
    const questions = session.questions.length;
    await chooseThrough(session, 'restore', file('ledger.json', bytes));
    const detail = await session.evaluate(parserMessage, bytes.toString('utf8'));
    assert.equal(await session.evaluate(notice), `Invalid data: ${detail}`);
    assert.equal(session.questions.length, questions);
  });
});

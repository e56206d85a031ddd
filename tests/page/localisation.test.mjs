// Interface language, default currency and formatting locale from the web view's language and the
// preferences; the word lookup; the region and currency tables.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './harness.mjs';

/** Makes navigator.language answer `tag` before the page's scripts run. */
function forceLanguage(tag) {
  Object.defineProperty(Navigator.prototype, 'language', { configurable: true, get: () => tag });
}

function readLocalisation() {
  return { lang: lang(), currency: state.settings.currency, locale: locale(), invalid: t('invalid') };
}

test('the web view language decides interface language, default currency and locale', async (t) => {
  const cases = [
    { language: 'es-MX', lang: 'es', currency: 'MXN', locale: 'es-MX' },
    { language: 'es', lang: 'es', currency: 'EUR', locale: 'es' },
    { language: 'es-419', lang: 'es', currency: 'USD', locale: 'es-419' },
    { language: 'ca', lang: 'es', currency: 'EUR', locale: 'ca' },
    { language: 'en-ES', lang: 'es', currency: 'EUR', locale: 'en-ES' },
    { language: 'pt-BR', lang: 'en', currency: 'BRL', locale: 'pt-BR' },
    { language: 'de-CH', lang: 'en', currency: 'CHF', locale: 'de-CH' },
    { language: 'fr', lang: 'en', currency: 'EUR', locale: 'fr' },
    { language: 'en', lang: 'en', currency: 'USD', locale: 'en' },
    { forced: '', lang: 'en', currency: 'USD', locale: 'en-US' },
    { forced: 'not a tag!', lang: 'en', currency: 'USD', locale: 'en-US' },
    { forced: 'en-us', lang: 'en', currency: 'USD', locale: 'en-US' },
  ];
  for (const c of cases) {
    const name = c.language ?? JSON.stringify(c.forced);
    await t.test(name, async () => {
      const session = c.language
        ? await openPage({ language: c.language })
        : await openPage({ init: forceLanguage, initArg: c.forced });
      const seen = await session.evaluate(readLocalisation);
      await session.close();
      assert.deepEqual(seen, {
        lang: c.lang, currency: c.currency, locale: c.locale,
        invalid: c.lang === 'es' ? 'Datos no válidos' : 'Invalid data',
      });
    });
  }
});

test('the language preference overrides the web view and switches every lookup', async (t) => {
  const session = await openPage({ language: 'es-MX' });
  t.after(() => session.close());
  const seen = await session.evaluate(() => {
    const read = () => [lang(), t('save'), t('goals'), message('sí', 'yes')];
    const auto = read();
    state.settings.lang = 'en';
    const english = read();
    state.settings.lang = 'es';
    const spanish = read();
    return { auto, english, spanish };
  });
  assert.deepEqual(seen.auto, ['es', 'Guardar', 'Ahorros', 'sí']);
  assert.deepEqual(seen.english, ['en', 'Save', 'Savings goals', 'yes']);
  assert.deepEqual(seen.spanish, ['es', 'Guardar', 'Ahorros', 'sí']);
});

test('the word table', async (t) => {
  const session = await openPage({ language: 'en-US' });

  await t.test('holds 92 Spanish and English pairs (the guide and the about dialog add the last two), none empty', async () => {
    const pairs = await session.evaluate(() => Object.entries(words));
    assert.equal(pairs.length, 92);
    assert.deepEqual(pairs.slice(-2).map(([key]) => key).sort(), ['about', 'manual']);
    for (const [key, pair] of pairs) {
      assert.equal(pair.length, 2, key);
      assert.ok(pair.every((text) => typeof text === 'string' && text !== ''), key);
    }
  });

  await t.test('an unknown key reads as itself, also names of the object prototype', async () => {
    const seen = await session.evaluate(() => ['appearance', 'filterType', 'toString', 'constructor', '__proto__'].map(t));
    assert.deepEqual(seen, ['appearance', 'filterType', 'toString', 'constructor', '__proto__']);
  });

  await t.test('texts with typographic characters are exact', async () => {
    const seen = await session.evaluate(() => {
      state.settings.lang = 'es';
      return [t('search'), t('local'), t('confirmDemo')];
    });
    assert.deepEqual(seen, ['Buscar…', 'Datos locales · Offline',
      '¿Añadir datos de demostración? Puedes eliminarlos desde Preferencias → Gestión de datos → Restablecer datos.']);
  });
  await session.close();
});

test('region and currency tables', async (t) => {
  const session = await openPage({ language: 'en-US' });

  await t.test('currencyList has the 58 distinct currencies sorted by code', async () => {
    const list = await session.evaluate(() => currencyList);
    assert.equal(list.length, 58);
    assert.equal(list[0], 'AED');
    assert.equal(list.at(-1), 'ZAR');
    assert.deepEqual(list, [...new Set(list)].sort());
    assert.equal(list.filter((code) => code === 'EUR').length, 1);
  });

  await t.test('regionCurrencies has 85 regions, EUR for 25 and USD for 4', async () => {
    const table = await session.evaluate(() => Object.entries(regionCurrencies));
    assert.equal(table.length, 85);
    assert.deepEqual(table[0], ['US', 'USD']);
    assert.deepEqual(table.at(-1), ['VA', 'EUR']);
    assert.equal(table.filter(([, code]) => code === 'EUR').length, 25);
    assert.deepEqual(table.filter(([, code]) => code === 'USD').map(([region]) => region), ['US', 'SV', 'EC', 'PR']);
  });

  await t.test('the 21 Spanish-speaking regions all have a currency', async () => {
    const missing = await session.evaluate(() => [...spanishRegions].filter((r) => !Object.hasOwn(regionCurrencies, r)));
    assert.equal(await session.evaluate(() => spanishRegions.size), 21);
    assert.deepEqual(missing, []);
  });

  await t.test('regionList has 111 entries and 106 distinct tags', async () => {
    const list = await session.evaluate(() => regionList);
    assert.equal(list.length, 111);
    assert.equal(new Set(list).size, 106);
    assert.deepEqual(list.slice(0, 2), ['es-ES', 'es-MX']);
    assert.deepEqual(list.slice(20, 27), ['es-GQ', 'en-US', 'en-GB', 'en-CA', 'en-AU', 'en-NZ', 'en-US']);
    assert.equal(list.at(-1), 'en-VA');
  });

  await t.test('validRegion accepts "auto" and the listed tags only', async () => {
    const cases = [['auto', true], ['en-US', true], ['en-ES', true], ['es-GQ', true], ['es-US', false],
      ['', false], ['en-us', false], ['EN-US', false], [null, false]];
    const seen = await session.evaluate((tags) => tags.map(validRegion), cases.map(([tag]) => tag));
    assert.deepEqual(seen, cases.map(([, expected]) => expected));
  });
  await session.close();
});

test('the formatting locale follows the region preference, independent of the interface language', async (t) => {
  const session = await openPage({ language: 'es-MX' });
  t.after(() => session.close());
  const seen = await session.evaluate(() => {
    const out = {};
    for (const region of ['auto', '', undefined, 'en-GB']) {
      state.settings.region = region;
      out[String(region)] = locale();
    }
    delete state.settings.region;
    out.absent = locale();
    out.interface = lang();
    return out;
  });
  assert.deepEqual(seen, { auto: 'es-MX', '': 'es-MX', undefined: 'es-MX', 'en-GB': 'en-GB', absent: 'es-MX', interface: 'es' });
});

test('regionNames labels every tag once, in the interface language, sorted by label', async (t) => {
  const session = await openPage({ language: 'es-ES' });

  await t.test('in Spanish', async () => {
    const pairs = await session.evaluate(() => regionNames());
    assert.equal(pairs.length, 106);
    assert.equal(new Set(pairs.map(([tag]) => tag)).size, 106);
    const labels = pairs.map(([, label]) => label);
    const sorted = [...labels].sort(new Intl.Collator('es').compare);
    assert.deepEqual(labels, sorted);
    const at = pairs.findIndex(([tag]) => tag === 'en-ES');
    assert.deepEqual(pairs.slice(at, at + 2), [['en-ES', 'España · en-ES'], ['es-ES', 'España · es-ES']]);
  });

  await t.test('in English after the preference changes', async () => {
    const spain = await session.evaluate(() => {
      state.settings.lang = 'en';
      return regionNames().find(([tag]) => tag === 'es-ES');
    });
    assert.deepEqual(spain, ['es-ES', 'Spain · es-ES']);
  });
  await session.close();
});

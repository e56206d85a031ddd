// Amount parsing and display, dates, identifiers and markup escaping.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage } from './harness.mjs';

/** Runs `cents` on each text in the page: the amount, or the error message it raised. */
function parseAll(texts) {
  return texts.map((text) => {
    try {
      const value = cents(text);
      return Object.is(value, -0) ? 'negative zero' : value;
    } catch (error) {
      return `error: ${error.message}`;
    }
  });
}

test('cents', async (t) => {
  const session = await openPage({ language: 'en-US' });

  await t.test('accepts decimal text with a point and at most two decimals', async () => {
    const cases = [
      ['0', 0], ['0.5', 50], ['0.05', 5], ['00012.30', 1230], ['007.5', 750], ['12.5', 1250],
      ['-3', -300], ['-0.01', -1], ['-0', 0], ['-0.00', 0], ['10000000000', 1000000000000],
      ['-10000000000', -1000000000000], ['9999999999.99', 999999999999],
      ['00000000000000000000000000000010000000000', 1000000000000],
    ];
    assert.deepEqual(await session.evaluate(parseAll, cases.map(([text]) => text)), cases.map(([, cents]) => cents));
  });

  await t.test('refuses every other text and out-of-range amounts with the word invalid', async () => {
    const refused = ['+1', ' 1', '1 ', '1,5', '.5', '5.', '1.234', '1e3', '', '-', '1-', '١٢', '1_000',
      '10000000000.01', '-10000000000.01', '10000000001', '1'.repeat(30), '9'.repeat(30) + '.99', 'NaN', 'Infinity'];
    const seen = await session.evaluate(parseAll, refused);
    assert.deepEqual(seen, refused.map(() => 'error: Invalid data'));
  });

  await t.test('raises in the interface language of the moment', async () => {
    await session.evaluate(() => { state.settings.lang = 'es'; });
    assert.deepEqual(await session.evaluate(parseAll, ['x', '1.001']), ['error: Datos no válidos', 'error: Datos no válidos']);
  });
  await session.close();
});

test('money', async (t) => {
  const session = await openPage({ language: 'en-US' });
  const show = (currency, amounts) => session.evaluate(([code, list]) => {
    state.settings.currency = code;
    return list.map(money);
  }, [currency, amounts]);

  await t.test('USD keeps two decimals and every hundredth up to the largest ledger sum', async () => {
    assert.deepEqual(
      await show('USD', [1250, 500, 0, -0, -1, 100000000000000, -100000000000000, 12345678901234, 99]),
      ['$12.50', '$5.00', '$0.00', '$0.00', '-$0.01', '$1,000,000,000,000.00', '-$1,000,000,000,000.00',
        '$123,456,789,012.34', '$0.99']);
  });

  await t.test('JPY shows whole yen, and hundredths only when there are some', async () => {
    assert.deepEqual(await show('JPY', [500, 550, 505, -550, 123456700]), ['¥5', '¥5.5', '¥5.05', '-¥5.5', '¥1,234,567']);
  });

  await t.test('follows the region preference', async () => {
    const seen = await session.evaluate(() => {
      state.settings.currency = 'EUR';
      state.settings.region = 'es-ES';
      return money(123456);
    });
    assert.equal(seen.replace(/\s/g, ' '), '1234,56 €');
  });
  await session.close();
});

test('validDate', async (t) => {
  const session = await openPage({ language: 'en-US' });

  await t.test('answers by the calendar', async () => {
    const cases = [
      ['2024-02-29', true], ['2000-02-29', true], ['0000-02-29', true], ['9999-12-31', true], ['0000-01-01', true],
      ['2023-02-29', false], ['1900-02-29', false], ['2023-02-30', false], ['2023-04-31', false],
      ['2023-00-10', false], ['2023-13-01', false], ['2023-01-00', false], ['2023-01-32', false],
      ['2023-1-05', false], ['2023-01-5', false], ['23-01-05', false], ['2023-01-05T00:00', false],
      ['2023-01-05 ', false], ['２０２３-01-05', false], ['٢٠٢٣-01-05', false], ['', false],
      [20230105, false], [null, false], [['2023-01-05'], false], ['+02023-01-05', false],
    ];
    const seen = await session.evaluate((values) => values.map(validDate), cases.map(([value]) => value));
    assert.deepEqual(seen, cases.map(([, valid]) => valid));
  });

  await t.test('agrees with a round trip through midnight UTC for every month and day text', async () => {
    const disagreements = await session.evaluate(() => {
      const found = [];
      for (const year of ['0000', '0004', '0100', '1900', '2000', '2023', '2024', '2100', '9999']) {
        for (let month = 0; month <= 13; month++) {
          for (let day = 0; day <= 32; day++) {
            const text = `${year}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
            const time = Date.UTC(2000, month - 1, day);
            const roundTrip = new Date(time);
            roundTrip.setUTCFullYear(+year, month - 1, day);
            const expected = month >= 1 && month <= 12 && day >= 1 && roundTrip.toISOString().slice(0, 10) === text;
            if (validDate(text) !== expected) found.push(text);
          }
        }
      }
      return found;
    });
    assert.deepEqual(disagreements, []);
  });
  await session.close();
});

test('fmtdate shows the stored day in every form and time zone', async (t) => {
  // Days of clock changes: US, EU, Chile (where midnight itself is skipped) and Lord Howe (half hour).
  const days = ['2026-03-07', '2026-03-08', '2026-11-01', '2026-03-29', '2026-10-25', '2026-09-06', '2026-04-05', '2026-10-04'];
  const zones = ['UTC', 'America/New_York', 'Europe/Madrid', 'America/Santiago', 'Australia/Lord_Howe',
    'Pacific/Kiritimati', 'Pacific/Pago_Pago'];
  const expected = (day) => {
    const [y, m, d] = day.split('-');
    return {
      iso: day, dmy: `${d}/${m}/${y}`, mdy: `${m}/${d}/${y}`,
      us: `${+m}/${+d}/${y}`, es: `${+d}/${+m}/${y}`, gb: `${d}/${m}/${y}`,
    };
  };
  for (const timezone of zones) {
    await t.test(timezone, async (t) => {
      const session = await openPage({ language: 'en-US', timezone });
      t.after(() => session.close());
      const seen = await session.evaluate((list) => list.map((day) => {
        const shown = (dateFormat, region) => {
          state.settings.dateFormat = dateFormat;
          state.settings.region = region;
          return fmtdate(day);
        };
        return {
          iso: shown('iso', 'es-ES'), dmy: shown('dmy', 'en-US'), mdy: shown('mdy', 'es-ES'),
          us: shown('auto', 'auto'), es: shown('auto', 'es-ES'), gb: shown(undefined, 'en-GB'),
        };
      }), days);
      assert.deepEqual(seen, days.map(expected));
    });
  }
});

test('date gives today in the local time zone', async (t) => {
  for (const timezone of ['Pacific/Kiritimati', 'Pacific/Pago_Pago']) {
    await t.test(timezone, async (t) => {
      const session = await openPage({ timezone });
      t.after(() => session.close());
      const today = () => new Intl.DateTimeFormat('en-CA', { timeZone: timezone }).format(new Date());
      const before = today();
      const seen = await session.evaluate(() => [date(), validDate(date())]);
      assert.ok([before, today()].includes(seen[0]), `${seen[0]} is not ${before}`);
      assert.equal(seen[1], true);
    });
  }
});

test('uid', async (t) => {
  const identifier = /^[a-zA-Z0-9_-]{1,1000}$/;

  await t.test('is a random version 4 UUID where the platform offers one', async (t) => {
    const session = await openPage();
    t.after(() => session.close());
    // Ids are cut from a store of random bytes drawn 256 ids at a time: take enough to refill it twice.
    const ids = await session.evaluate(() => Array.from({ length: 600 }, uid));
    for (const id of ids) assert.match(id, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    assert.equal(new Set(ids).size, ids.length);
  });

  await t.test('is base-36 time and random digits without a UUID source', async (t) => {
    const session = await openPage({ init: () => { delete Crypto.prototype.randomUUID; } });
    t.after(() => session.close());
    const ids = await session.evaluate(() => [uid(), uid(), Date.now().toString(36)]);
    for (const id of ids.slice(0, 2)) {
      assert.match(id, /^[0-9a-z]+$/);
      assert.match(id, identifier);
      assert.ok(id.length > ids[2].length, id);
    }
    assert.notEqual(ids[0], ids[1]);
  });
});

test('esc and $', async (t) => {
  const session = await openPage();

  await t.test('esc replaces the five markup characters, each time it runs', async () => {
    const seen = await session.evaluate(() => [esc(`<a href="x" title='y'>&amp;</a>`), esc(0), esc(null), esc(undefined),
      esc(false), esc('Nómina ✓'), esc(esc('&'))]);
    assert.deepEqual(seen, ['&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;', '0', '', '', 'false',
      'Nómina ✓', '&amp;amp;']);
  });

  await t.test('$ gives the first matching element or null', async () => {
    const seen = await session.evaluate(() => [$('body script')?.src.endsWith('.js'), $('#no-such-element')]);
    assert.deepEqual(seen, [true, null]);
  });
  await session.close();
});

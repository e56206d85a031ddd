// Values crossing between the test and the page over WebDriver, which speaks plain JSON. Chromium's
// evaluate keeps undefined, NaN, the infinities, -0, big integers and dates; these two functions
// carry them across JSON the same way, so that a test sees the same value on both engines. Both run
// in Node and, as source text, in the page: they must stay self-contained.

/** Turns `value` into JSON-safe data, marking what JSON cannot hold. */
export function encodeValue(value) {
  const marker = '__pageValue';
  const seen = new Set();
  const encode = (item) => {
    if (item === undefined) return { [marker]: 'undefined' };
    if (typeof item === 'bigint') return { [marker]: 'bigint', text: String(item) };
    if (typeof item === 'number') {
      if (Number.isNaN(item)) return { [marker]: 'NaN' };
      if (item === Infinity || item === -Infinity) return { [marker]: String(item) };
      if (Object.is(item, -0)) return { [marker]: '-0' };
      return item;
    }
    if (item === null || typeof item !== 'object') return typeof item === 'function' ? { [marker]: 'undefined' } : item;
    if (item instanceof Date) return { [marker]: 'date', time: item.getTime() };
    if (seen.has(item)) throw new TypeError('a value that contains itself cannot leave the page');
    seen.add(item);
    const encoded = Array.isArray(item)
      ? item.map(encode)
      : Object.fromEntries(Object.entries(item).map(([key, entry]) => [key, encode(entry)]));
    seen.delete(item);
    return encoded;
  };
  return encode(value);
}

/** Undoes `encodeValue`. */
export function decodeValue(data) {
  const marker = '__pageValue';
  const special = {
    undefined: () => undefined, NaN: () => NaN, Infinity: () => Infinity, '-Infinity': () => -Infinity,
    '-0': () => -0, bigint: (item) => BigInt(item.text), date: (item) => new Date(item.time),
  };
  const decode = (item) => {
    if (item === null || typeof item !== 'object') return item;
    if (Array.isArray(item)) return item.map(decode);
    if (typeof item[marker] === 'string') return special[item[marker]](item);
    return Object.fromEntries(Object.entries(item).map(([key, entry]) => [key, decode(entry)]));
  };
  return decode(data);
}

// ---- White space of file cells ------------------------------------------------------------------
// One set of white-space characters for every blank test of file data and for the formula guard,
// the same in every engine.

const whiteSpaceClass = '\\t\\n\\v\\f\\r \\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000\\ufeff';
const onlyWhiteSpace = new RegExp(`^[${whiteSpaceClass}]*$`);

/** True for an absent value and for a text of white space only. */
function blank(text) {
  return text == null || onlyWhiteSpace.test(text);
}

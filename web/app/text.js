// ---- White space of file cells and typed words --------------------------------------------------
// One set of white-space characters for every blank test and trim of file data and typed words,
// the same in every engine (the engines' own trim differs on a few of them).

const whiteSpaceClass = '\\t\\n\\v\\f\\r \\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000\\ufeff';
const edgeWhiteSpace = new RegExp(`^[${whiteSpaceClass}]+|[${whiteSpaceClass}]+$`, 'g');
const onlyWhiteSpace = new RegExp(`^[${whiteSpaceClass}]*$`);

/** The text without white space at either end. */
function trimText(text) {
  return text.replace(edgeWhiteSpace, '');
}

/** True for an absent value and for a text of white space only. */
function blank(text) {
  return text == null || onlyWhiteSpace.test(text);
}

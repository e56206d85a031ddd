// Put into every page the test host shows, before any other script: keeps the page's uncaught
// errors, unhandled rejections, console errors and refused loads, as text, in the page global
// `testHostPageErrors`, from which the page harness takes them.
(function () {
  'use strict';
  const errors = [];
  Object.defineProperty(window, 'testHostPageErrors', { value: errors });
  const describe = (value) => (value instanceof Error ? value.message : String(value));

  window.addEventListener('error', (event) => {
    errors.push(event.error !== undefined && event.error !== null ? describe(event.error) : event.message);
  });
  window.addEventListener('unhandledrejection', (event) => errors.push(describe(event.reason)));
  document.addEventListener('securitypolicyviolation', (event) => {
    errors.push(`Refused to load ${event.blockedURI || 'inline content'}: it violates the page's `
      + `Content Security Policy directive "${event.violatedDirective}"`);
  });
  const consoleError = console.error;
  console.error = function (...values) {
    errors.push(values.map((value) => (value instanceof Error ? `${value.name}: ${value.message}` : String(value))).join(' '));
    return consoleError.apply(this, values);
  };
})();

// The page's one way out to the desktop: opening an http or https address in the default browser.
// Runs first of all, in its own scope, so that TavoroDesktop is the only name it adds. The host's
// global object is looked up only when an address is opened: a page loaded in a plain browser has
// none, and then opening fails with a clear message.
(function () {
  'use strict';

  const absoluteWebLink = /^https?:\/\//i;

  /**
   * Hands an absolute http or https address to the host, which opens it in the default browser.
   * @param {unknown} value the address
   * @returns {Promise<void>} settles when the host has taken the address or refused it
   */
  async function openExternal(value) {
    if (typeof value !== 'string' || !absoluteWebLink.test(value)) {
      throw new TypeError('Solo se permiten enlaces HTTP y HTTPS absolutos.');
    }
    const address = new URL(value);
    const webProtocol = address.protocol === 'http:' || address.protocol === 'https:';
    if (!webProtocol || !address.hostname || address.username || address.password) {
      throw new TypeError('URL externa no válida.');
    }
    const opener = window.pennaroHost?.urlOpener;
    if (!opener || typeof opener.open !== 'function') {
      throw new Error('La apertura nativa solo está disponible en la aplicación compilada.');
    }
    await opener.open(address.href);
  }

  window.TavoroDesktop = Object.freeze({ version: '1.0', openExternal });
})();

// The URL-opener section of the host's global object. It is added only where the host's object
// exists; the host opens an address only when it is an http or https address.
(function () {
  'use strict';
  const host = window.pennaroHost;
  if (!host) return;
  const channel = window.webkit.messageHandlers.pennaroHost;

  host.urlOpener = Object.freeze({
    /** @param {string} url @returns {Promise<void>} settles when the host opened or refused it */
    open: (url) => channel.postMessage({ operation: 'opener.open_url', argument: url }),
  });
})();

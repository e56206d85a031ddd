// The URL-opener section of the host's global object. It is added only where the host's object
// exists; the host opens an address only when it is a sound http or https address.
(function () {
  'use strict';
  const host = window.pennaroHost;
  if (!host) return;

  host.urlOpener = Object.freeze({
    /** @param {string} url @returns {Promise<void>} settles when the host opened or refused it */
    open: (url) => host.invoke('opener.open_url', url),
  });
})();

// The desktop host's global object, put into the page before any of the page's own scripts.
// Every call travels over one message channel as { operation, argument }; the host checks the
// operation key and the calling page before it acts, and answers through the returned promise.
(function () {
  'use strict';
  const channel = window.webkit.messageHandlers.pennaroHost;

  window.pennaroHost = {
    application: Object.freeze({
      /** @returns {Promise<string>} the application's version, e.g. "1.0.0" */
      getVersion: () => channel.postMessage({ operation: 'app.version', argument: null }),
    }),
  };
})();

// The desktop host's global object, put into the top frame before any of the page's own scripts,
// and only into documents of the page origin (the shell injects it only there). Every call goes as { operation, argument } to the
// shell's relay (host-relay.js), which runs beside the page in a script world of its own and
// carries it to the host; the host checks the operation key and the calling frame before it acts,
// and the answer comes back through the returned promise.
(function () {
  'use strict';
  const pending = new Map();
  let lastId = 0;

  // The relay answers with { id, value } or { id, error } as JSON text.
  document.addEventListener('pennaro-host-answer', (event) => {
    let answer;
    try {
      answer = JSON.parse(event.detail);
    } catch {
      return;
    }
    const call = pending.get(answer?.id);
    if (!call) return;
    pending.delete(answer.id);
    if ('error' in answer) call.reject(new Error(answer.error));
    else call.resolve(answer.value);
  });

  function invoke(operation, argument) {
    return new Promise((resolve, reject) => {
      const id = ++lastId;
      pending.set(id, { resolve, reject });
      const detail = JSON.stringify({ id, operation, argument: typeof argument === 'string' ? argument : null });
      document.dispatchEvent(new CustomEvent('pennaro-host-call', { detail }));
    });
  }

  window.pennaroHost = {
    application: Object.freeze({
      /** @returns {Promise<string>} the application's version, e.g. "1.0.0" */
      getVersion: () => invoke('app.version'),
    }),
  };
  // For the shell's other sections (url-opener.js); not enumerated with the sections.
  Object.defineProperty(window.pennaroHost, 'invoke', { value: invoke });
})();

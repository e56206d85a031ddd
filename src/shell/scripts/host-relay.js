// The relay between the host's global object and the host, run in the shell's own script world of
// the top frame only. Page scripts share the document with it but none of its objects: only this
// script can post on the host's channel, and what it reports of its frame (the main frame, and the
// address of that frame's own document) is what the host judges each call by.
(function () {
  'use strict';
  const channel = window.webkit.messageHandlers.pennaroHost;

  function answer(reply) {
    document.dispatchEvent(new CustomEvent('pennaro-host-answer', { detail: JSON.stringify(reply) }));
  }

  document.addEventListener('pennaro-host-call', (event) => {
    let call;
    try {
      call = JSON.parse(event.detail);
    } catch {
      return;
    }
    if (typeof call?.id !== 'number' || typeof call.operation !== 'string') return;
    channel.postMessage({
      operation: call.operation,
      argument: typeof call.argument === 'string' ? call.argument : null,
      mainFrame: window === window.top,
      documentUrl: document.URL,
    }).then(
      (value) => answer({ id: call.id, value }),
      (error) => answer({ id: call.id, error: error instanceof Error ? error.message : String(error) }),
    );
  });
})();

// Links that ask for a new window (target "_blank", or a Ctrl or Shift click) open in the default
// browser instead, because the application has only its one window. Every other click takes its
// normal course, and so do addresses the browser cannot take (blob:, data:, javascript: ...).
(function () {
  'use strict';
  const handedOver = ['http:', 'https:', 'mailto:', 'tel:'];

  function firstAnchor(event) {
    return event.composedPath().find((node) => typeof node.tagName === 'string'
      && node.tagName.toUpperCase() === 'A');
  }

  function targetOf(anchor) {
    if (anchor.hasAttribute('target')) return anchor.getAttribute('target');
    const base = anchor.ownerDocument.querySelector('base[target]');
    return base ? base.getAttribute('target') : '';
  }

  function parsed(address) {
    try {
      return new URL(address);
    } catch {
      return null;
    }
  }

  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = firstAnchor(event);
    const address = anchor && typeof anchor.href === 'string' ? anchor.href : '';
    if (!address) return;
    if (targetOf(anchor) !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    const url = parsed(address);
    if (!url || !handedOver.includes(url.protocol)) return;
    event.preventDefault();
    // The outcome is not looked at: a refused address simply opens nothing.
    window.pennaroHost.urlOpener.open(address).catch(() => {});
  });
})();

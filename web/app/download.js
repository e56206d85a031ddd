// ---- File saving -----------------------------------------------------------------------------
// Exports and backups leave the page as downloads: the web view decides where the file goes.

/** Saves a text as a file named `name` through the web view's download handling. */
function download(name, text, type) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  // The web view may still be reading the blob after the click; give it time before letting go.
  setTimeout(() => URL.revokeObjectURL(url), 30000);
}

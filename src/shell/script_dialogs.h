#pragma once
// The page's alert, confirm and prompt boxes and the leave-page question, as dialogs of the
// program: titled with its name, modal and transient for the main window, instead of the web
// view's own box drawn inside the page under the page's address.
#include "shell/session.h"

namespace shell {

// Every box the page raises opens a GTK dialog with the page's message; the answer goes back to
// the page when the dialog is answered (Return accepts, Escape cancels).
void connect_script_dialogs(Session& session);

}  // namespace shell

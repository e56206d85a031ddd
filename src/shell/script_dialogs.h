#pragma once
// The page's alert, confirm and prompt boxes and the leave-page question, as dialogs of the
// program: titled with its name, modal and transient for the main window, instead of the web
// view's own box drawn inside the page under the page's address.
#include "shell/session.h"

namespace shell {

// Every box the page raises opens a GTK dialog with the page's message; the answer goes back to
// the page when the dialog is answered (Return accepts, Escape cancels).
void connect_script_dialogs(Session& session);

// A question box of the program over the main window, titled with its name; its "response"
// signal brings the answer (GTK_RESPONSE_OK when accepted). The caller shows it.
GtkWidget* new_question_dialog(const Session& session, GtkMessageType type, GtkButtonsType buttons, const char* message);

// The question asked before the window closes on a change not yet written, in the web view's
// translation of it (the page cannot word it).
const char* leave_page_question();

}  // namespace shell

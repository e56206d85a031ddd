#pragma once
// A close request of the main window (its close button, Alt+F4): it ends in a close or in the
// leave question, whatever the page is doing.
#include "shell/session.h"

namespace shell {

// Weighs every close request of the session's window before it goes: the page is asked whether
// it holds something that closing would lose, within a bound; a page that closes itself closes.
void connect_close_requests(Session& session);

}  // namespace shell
